#include "model/DynoLine.h"

#include <gtest/gtest.h>

namespace {

constexpr TDynoReader Ref = TDynoReader::drRefEngine;
constexpr TDynoReader Graph = TDynoReader::drEditorGraph;

struct TLineCase {
  const char* Line;
  TDynoReader Reader;
  int Fields;  // fields read before the line stopped; 3 is a point
  int RPM;
  long double HP;
  long double Torque;
};

// Values beyond Fields are not looked at.
const TLineCase zzLineCases[] = {
    {"2496 123.1 259.0", Ref, 3, 2496, 123.1L, 259.0L},
    {"2496 123.1 259.0", Graph, 3, 2496, 123.1L, 259.0L},
    {"  6211 246.2 208.2 ", Ref, 3, 6211, 246.2L, 208.2L},
    {"3004   158.1    276.4", Ref, 3, 3004, 158.1L, 276.4L},
    {"3004 158.1 276.4 4th field", Ref, 3, 3004, 158.1L, 276.4L},
    {"3004 158.1 276.4 5", Graph, 3, 3004, 158.1L, 276.4L},
    {"+3004 1.5E2 -2e-1", Ref, 3, 3004, 150.0L, -0.2L},
    // a blank next to a space goes with the trim between fields
    {"3004 \t158.1 276.4", Ref, 3, 3004, 158.1L, 276.4L},
    // the two broken lines of the library, and other lines that give no point
    {"1503 115.2", Ref, 1, 1503, 0, 0},
    {"3815 200.275.4", Ref, 1, 3815, 0, 0},
    {"3004 158.1 ,", Graph, 2, 3004, 158.1L, 0},
    {"3004 158.1 276.4lb", Ref, 2, 3004, 158.1L, 0},
    {"3004, 158.1 276.4", Ref, 0, 0, 0, 0},
    {"3004 1e5000 276.4", Ref, 1, 3004, 0, 0},
    {"", Ref, 0, 0, 0, 0},
    {" \t ", Graph, 0, 0, 0, 0},
    {"3004", Graph, 0, 0, 0, 0},
    // only the space character separates fields
    {"3004\t158.1\t276.4", Ref, 0, 0, 0, 0},
    {"3004\t158.1 276.4", Graph, 0, 0, 0, 0},
    {"3004 158.1\t276.4", Ref, 1, 3004, 0, 0},
    // a comment of three numbers stays a comment
    {"* 2496 123.1 259.0", Ref, 0, 0, 0, 0},
    {"*2496 123.1 259.0", Ref, 0, 0, 0, 0},
    {"* 2496 123.1 259.0", Graph, 0, 0, 0, 0},
    // halves: to even by the reference reader, toward zero by the graph
    {"2496.5 1 2", Ref, 3, 2496, 1, 2},
    {"2497.5 1 2", Ref, 3, 2498, 1, 2},
    {"2496.5 1 2", Graph, 3, 2496, 1, 2},
    {"2497.5 1 2", Graph, 3, 2497, 1, 2},
    {"2.4975e3 1 2", Ref, 3, 2498, 1, 2},
    {"-2497.5 1 2", Ref, 3, -2498, 1, 2},
    {"-2497.5 1 2", Graph, 3, -2497, 1, 2},
    {"2497.9 1 2", Graph, 3, 2497, 1, 2},
    // an engine speed must fit a 32-bit integer as the reader stores it
    {"2147483647 1 2", Ref, 3, 2147483647, 1, 2},
    {"2147483647.5 1 2", Graph, 3, 2147483647, 1, 2},
    {"2147483647.5 1 2", Ref, 0, 0, 0, 0},
    {"-2147483648.9 1 2", Graph, 3, -2147483647 - 1, 1, 2},
    {"-2147483649 1 2", Graph, 0, 0, 0, 0},
    {"1e300 1 2", Ref, 0, 0, 0, 0},
};

}  // namespace

TEST(DynoLine, ReadsTheFieldsItCan) {
  for (const TLineCase& c : zzLineCases) {
    SCOPED_TRACE(std::string("\"") + c.Line + "\" by the " + (c.Reader == Ref ? "reference" : "graph") + " reader");
    TDynoLine r = ReadDynoLine(c.Line, c.Reader);
    EXPECT_EQ(r.Fields, c.Fields);
    EXPECT_EQ(r.Point(), c.Fields == 3);
    if (c.Fields >= 1) {
      EXPECT_EQ(r.RPM, c.RPM);
    }
    if (c.Fields >= 2) {
      EXPECT_EQ(r.HP, c.HP);
    }
    if (c.Fields >= 3) {
      EXPECT_EQ(r.Torque, c.Torque);
    }
  }
}
