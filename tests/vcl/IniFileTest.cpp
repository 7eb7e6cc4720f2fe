#include "vcl/IniFiles.h"

#include "Fixture.h"

using namespace vcl;

TEST(TIniFile, WritesSectionAndKeysWithCrLf) {
  TempFolder dir;
  TIniFile ini(dir.File("k.ini"));
  ini.WriteInteger("config", "c1ngears", 5);
  ini.WriteFloat("config", "c1gear1", 4.23);
  ini.WriteBool("config", "c1active", true);
  EXPECT_EQ(dir.Read("k.ini"), "[config]\r\nc1ngears=5\r\nc1gear1=4.23\r\nc1active=1\r\n");
}

TEST(TIniFile, ReplacesInPlaceAndKeepsOtherLines) {
  TempFolder dir;
  dir.Write("k.ini", "; a comment\n[other]\nx=1\n[Config]\nC1GEAR1=3.0\nfoo = bar\n\n[tail]\ny=2\n");
  TIniFile ini(dir.File("k.ini"));
  EXPECT_EQ(ini.ReadString("config", "foo", ""), "bar");
  ini.WriteFloat("config", "c1gear1", 4.23);
  ini.WriteInteger("config", "c1shiftpt", 6500);
  EXPECT_EQ(dir.Read("k.ini"),
            "; a comment\r\n[other]\r\nx=1\r\n[Config]\r\nc1gear1=4.23\r\nfoo = bar\r\nc1shiftpt=6500\r\n\r\n"
            "[tail]\r\ny=2\r\n");
}

TEST(TIniFile, ReadsDefaultsForWhatDoesNotParse) {
  TempFolder dir;
  dir.Write("k.ini", "[config]\r\nb1=2\r\nb2=yes\r\ni1=0x1A2C\r\ni2=abc\r\nf1=1.7\r\nf2=\r\nf3=1,7\r\n");
  TIniFile ini(dir.File("k.ini"));
  EXPECT_TRUE(ini.ReadBool("config", "b1", false));
  EXPECT_FALSE(ini.ReadBool("config", "b2", false));
  EXPECT_TRUE(ini.ReadBool("config", "b2", true));
  EXPECT_EQ(ini.ReadInteger("config", "i1", 0), 6700);
  EXPECT_EQ(ini.ReadInteger("config", "i2", 7), 7);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("config", "f1", 0), 1.7);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("config", "f2", 9), 9);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("config", "f3", 9), 9);
  EXPECT_EQ(ini.ReadInteger("config", "absent", 11), 11);
  EXPECT_EQ(ini.ReadInteger("nosection", "i1", 12), 12);
}

TEST(TIniFile, AFailedWriteNamesTheFileAndLeavesTheOldOneWhole) {
  TempFolder dir;
  // A folder in place of the file: the rename over it fails, as on a read-only folder.
  fs::create_directory(dir.File("blocked.ini"));
  TIniFile blocked(dir.File("blocked.ini"));
  try {
    blocked.WriteInteger("config", "x", 1);
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir.File("blocked.ini"));
  }
  TIniFile missing(dir.File("no/such/folder/k.ini"));
  EXPECT_THROW(missing.WriteInteger("config", "x", 1), std::runtime_error);
  for (auto& e : fs::directory_iterator(dir.Path))
    EXPECT_EQ(e.path().filename().string().find(".ini."), std::string::npos) << "temporary file left behind";
}
