#include <cstdlib>

#include "Fixture.h"
#include "vcl/Pictures.h"
#include "support/PictureInspection.h"

namespace {

// Runs korvalt-render in the temporary folder; keeps its exit code, output and errors.
struct TRun {
  int Code;
  std::string Out, Err;
};

class Render : public ::testing::Test {
 protected:
  TRun Run(const std::string& xxArgs) {
    const std::string cmd = std::string("'") + KORVALT_RENDER + "' " + xxArgs + " > '" + Folder.File("out.txt") +
                            "' 2> '" + Folder.File("err.txt") + "' < /dev/null";
    int status = std::system(cmd.c_str());
    return {WEXITSTATUS(status), Folder.Read("out.txt"), Folder.Read("err.txt")};
  }
  TempFolder Folder;
};

const char* kB10 = "\"B10 Alpina 1997 auto 4222cc 335hp 347ftlb\"";
const char* kS54 = "\"S54B32 euro - BMW M3 2001 3246cc 338hp 269ftlb.dynodata\"";

}  // namespace

TEST_F(Render, TheTableAtFiveThousandRpm) {
  TRun r = Run("--table --rpm 5000");
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "gear,configuration 1,configuration 2\n1,27.8,\n2,46.7,\n3,70.8,\n4,96.4,\n5,117.6,\n");
}

TEST_F(Render, EachModeAsPngAndSvg) {
  const std::string engines = std::string(" --engine1 ") + kB10 + " --engine2 " + kS54;
  Folder.Write("both.ini", "[config]\r\nc2active=1\r\nc2final=3.64\r\n");
  for (const char* mode : {"speed", "torque", "wheel"})
    for (const char* ext : {"png", "svg"}) {
      const std::string out = Folder.File(std::string(mode) + "." + ext);
      TRun r = Run(std::string("--ini '") + Folder.File("both.ini") + "' --mode " + mode + " --size 800x500 --out '" +
                   out + "'" + engines);
      ASSERT_EQ(r.Code, 0) << mode << ext << r.Err;
      vcl::TPictureInfo p = vcl::InspectPicture(out);
      EXPECT_TRUE(p.Valid) << out;
      EXPECT_EQ(p.Width, 800) << out;
      EXPECT_EQ(p.Height, 500) << out;
      EXPECT_GT(p.NonWhite, 2000) << out;
    }
  EXPECT_NE(Folder.Read("speed.svg").find("Velocity (MPH) as Function of Engine RPM and Gearing"), std::string::npos);
  EXPECT_NE(Folder.Read("wheel.svg").find("Rear Wheel Torque as a Function of Velocity"), std::string::npos);
}

TEST_F(Render, TheSettingsFileIsReadAndLeftAsItWas) {
  const std::string ini = "[config]\r\nc1final=3.64\r\nc2active=1\r\nc2ngears=6\r\n";
  Folder.Write("k.ini", ini);
  TRun r = Run("--table --rpm 3000 --ini '" + Folder.File("k.ini") + "'");
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(Folder.Read("k.ini"), ini);
  // 3000 rpm in first gear: 24.9 in tire, 4.23 x 3.64 against 4.23 x 3.15.
  EXPECT_NE(r.Out.find("1,14.4,16.7\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("6,,83.0\n"), std::string::npos) << r.Out;
}

TEST_F(Render, BadArgumentsAndFailuresExitWithTwo) {
  struct Case {
    std::string args, message;
  } cases[] = {
      {"--bogus", "unknown option \"--bogus\""},
      {"--mode fast --out x.png", "--mode wants speed, torque or wheel"},
      {"--size 10by3 --out x.png", "--size wants WIDTHxHEIGHT"},
      {"--size 0x300 --out x.png", "--size width wants a whole number"},
      {"--mode speed", "--out FILE is needed"},
      {"--rpm", "--rpm wants a value"},
      {"--engine1 nope --out x.png", "unknown engine \"nope\""},
      {"--out " + Folder.File("no/such/folder/x.png"), "Unable to write to " + Folder.File("no/such/folder/x.png")},
      {"--out x.gif", "must end in .png or .svg"},
      {"--ini " + Folder.File("missing.ini") + " --table", Folder.File("missing.ini")},
  };
  for (const Case& c : cases) {
    TRun r = Run(c.args);
    EXPECT_EQ(r.Code, 2) << c.args;
    EXPECT_NE(r.Err.find(c.message), std::string::npos) << c.args << ": " << r.Err;
  }
  TRun help = Run("--help");
  EXPECT_EQ(help.Code, 0);
  for (const char* option : {"--ini", "--mode", "--size", "--out", "--engine1", "--engine2", "--table", "--rpm"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
}
