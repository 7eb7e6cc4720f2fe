// The shipped engine curves against the figures in their file names, as the manual gives them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "ShippedData.h"
#include "model/DynoLine.h"

namespace {

struct TShare {
  int Files = 0;
  double Sum = 0, Min = 1e9, Max = 0;
  void Add(double xxShare) { ++Files, Sum += xxShare, Min = std::min(Min, xxShare), Max = std::max(Max, xxShare); }
  std::string Mean() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.3f", Sum / Files);
    return buf;
  }
};

}  // namespace

// Each curve peaks at about 80-89 % of its rated power and torque, as wheel figures from a
// chassis dyno do; the manual states the two means.
TEST(ShippedEngines, PeaksAreAShareOfTheRatedFiguresThatTheManualStates) {
  const std::regex zzPower("([0-9]+(\\.[0-9]+)?)hp"), zzTorque("([0-9]+(\\.[0-9]+)?)(ftlb|fp)\\b");
  TShare power, torque;
  for (const TDynoFile& f : ShippedDynoFiles()) {
    double peakHP = 0, peakTorque = 0;
    for (const std::string& s : f.Lines) {
      const TDynoLine p = ReadDynoLine(vcl::Trim(s), TDynoReader::drRefEngine);
      if (p.Point()) peakHP = std::max(peakHP, double(p.HP)), peakTorque = std::max(peakTorque, double(p.Torque));
    }
    std::smatch m;
    if (std::regex_search(f.Name, m, zzPower)) power.Add(peakHP / std::stod(m[1]));
    if (std::regex_search(f.Name, m, zzTorque)) torque.Add(peakTorque / std::stod(m[1]));
  }
  EXPECT_EQ(power.Files, 72);
  EXPECT_EQ(torque.Files, 71);
  for (const TShare* s : {&power, &torque}) {
    EXPECT_GT(s->Min, 0.79);
    EXPECT_LT(s->Max, 0.895);
  }

  std::ifstream f(SourceFile("docs/USER.md"));
  std::stringstream ss;
  ss << f.rdbuf();
  std::string manual = std::regex_replace(ss.str(), std::regex("\\s+"), " ");
  for (const std::string& said :
       {std::string("80–89 % of the rated figures"), "on average " + power.Mean() + " of the rated horsepower (over the 72 files",
        torque.Mean() + " of the rated torque (the 71 that name it"})
    EXPECT_NE(manual.find(said), std::string::npos) << said;
}
