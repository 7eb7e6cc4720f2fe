/*
 * The graph's right-click menu saves the painted graph as a PNG or SVG file and copies it to the
 * clipboard. The fixture activates configuration 2, and Answer replaces the file dialog with one
 * that records each filter string it is shown and answers with a given name, where an empty name
 * means cancelled. SaveAs clicks the menu's first item, so every save goes through the same dialog
 * hook. The tests check the picture's size, the format chosen by extension or filter, the message
 * a failed save gives, and that a failure or cancel leaves the settings and the graph untouched.
 */
#include "Fixture.h"
#include "canvas/Pictures.h"
#include "support/PictureInspection.h"

using namespace vcl;

namespace {

class GraphExport : public StartedProgram {
 protected:
  std::vector<std::string> asked;
  void SetUp() override {
    StartedProgram::SetUp();
    // With the second configuration active the exported picture holds both configurations' traces.
    m->C2ActiveCB->SetChecked(true);
  }
  // The save dialog answers with this name (empty: cancelled).
  void Answer(const std::string& xxName) {
    Dialogs->File = [this, xxName](TOpenDialog& d) {
      asked.push_back(d.Filter);
      d.FileName = xxName;
      return !xxName.empty();
    };
  }
  void SaveAs() { Guard([this] { m->GraphPU.Items[0].OnClick(); }); }
};

}  // namespace

TEST_F(GraphExport, TheGraphsRightClickMenu) {
  EXPECT_EQ(m->graphPB->PopupMenu, &m->GraphPU);
  ASSERT_EQ(m->GraphPU.Items.size(), 2u);
  EXPECT_EQ(m->GraphPU.Items[0].Caption, "Save Graph As\u2026");
  EXPECT_EQ(m->GraphPU.Items[1].Caption, "Copy Graph");
}

TEST_F(GraphExport, EachModeSavesAsPngAndSvgAtThePaintBoxSize) {
  // The paint box is resized so the 700 by 400 checked below can only come from its size, not from
  // a default.
  m->graphPB->SetBounds(8, 225, 700, 400);
  const char* titles[] = {"Velocity (MPH) as Function of Engine RPM and Gearing", "Torque Multiplication at Speed",
                          "Rear Wheel Torque as a Function of Velocity"};
  m->C1RefEngCB->Pick(1);
  for (int mode = 1; mode <= 3; ++mode) {
    m->GraphMode = mode;
    for (const char* ext : {"png", "svg"}) {
      const std::string name = Folder.File("graph" + std::to_string(mode) + "." + ext);
      Answer(name);
      SaveAs();
      TPictureInfo p = InspectPicture(name);
      EXPECT_TRUE(p.Valid) << name;
      EXPECT_EQ(p.Width, 700) << name;
      EXPECT_EQ(p.Height, 400) << name;
      // More than 1000 non-white pixels shows that a graph was drawn and not just a blank page.
      EXPECT_GT(p.NonWhite, 1000) << name;
    }
    EXPECT_NE(Folder.Read("graph" + std::to_string(mode) + ".svg").find(titles[mode - 1]), std::string::npos);
  }
  EXPECT_TRUE(Messages.empty());
  // The first filter string the dialog was given already offers SVG.
  EXPECT_NE(asked[0].find("*.svg"), std::string::npos);
}

// A name typed without an extension gets the extension of the filter chosen, and the picture
// is of that format; a typed extension wins over the filter.
TEST_F(GraphExport, ANameWithoutExtensionIsSavedInTheFormatOfTheChosenFilter) {
  struct Case {
    int Filter;
    std::string Typed, Written;
    bool Svg;
  } cases[] = {{2, "drawing", "drawing.svg", true}, {1, "picture", "picture.png", false},
               {2, "typed.png", "typed.png", false}, {1, "typed.svg", "typed.svg", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    Dialogs->File = [&](TOpenDialog& d) {
      d.FilterIndex = c.Filter;
      d.FileName = Folder.File(c.Typed);
      return true;
    };
    SaveAs();
    ASSERT_TRUE(FileExists(Folder.File(c.Written)));
    // A PNG file starts with the byte 0x89 followed by "PNG", while an SVG is text holding an svg
    // element.
    EXPECT_EQ(Folder.Read(c.Written).rfind("\x89PNG", 0) == 0, !c.Svg);
    EXPECT_EQ(Folder.Read(c.Written).find("<svg") != std::string::npos, c.Svg);
  }
  EXPECT_TRUE(Messages.empty());
}

TEST_F(GraphExport, AFailedSaveSaysWhyAndChangesNothingElse) {
  const std::string ini = Ini();
  // The repaint count is taken before any save to show that none of them invalidates the graph.
  int before = m->graphPB->Invalidations();
  struct Case {
    std::string name, message;
  } cases[] = {{Folder.File("no/such/folder/g.png"), "Unable to write to " + Folder.File("no/such/folder/g.png")},
               {Folder.File("g.bmp"), "must end in .png or .svg"}};
  for (const Case& c : cases) {
    Messages.clear();
    Answer(c.name);
    SaveAs();
    ASSERT_EQ(Messages.size(), 1u) << c.name;
    EXPECT_NE(Messages[0].find(c.message), std::string::npos) << Messages[0];
  }
  Folder.Write("keep.png", "old picture");
  // An empty answer makes the dialog return false, like a cancel, so the existing file must keep
  // its bytes.
  Answer("");
  SaveAs();
  EXPECT_EQ(Folder.Read("keep.png"), "old picture") << "a cancelled dialog writes nothing";
  EXPECT_EQ(Ini(), ini);
  EXPECT_EQ(m->graphPB->Invalidations(), before);
}

TEST_F(GraphExport, CopyPutsTheGraphOnTheClipboard) {
  m->GraphPU.Items[1].OnClick();
  TPictureInfo p = InspectClipboardPicture();
  EXPECT_TRUE(p.Valid);
  // The clipboard picture has the paint box's current size.
  EXPECT_EQ(p.Width, m->graphPB->Width());
  EXPECT_EQ(p.Height, m->graphPB->Height());
  EXPECT_GT(p.NonWhite, 1000);
}
