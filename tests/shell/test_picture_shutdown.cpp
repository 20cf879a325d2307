// The picture window at shutdown: the picture it shows is named in the settings for the
// next start (a hidden window names none), and the window goes with the main window.
#include "../render/RenderFixtures.h"
#include "ShellFixture.h"
#include "TTntMemIniFile.h"
#include "TfmMapView.h"
#include "TfrmMapView.h"

namespace {

class PictureAtShutdown : public PortableProgram {};

TEST_F(PictureAtShutdown, TheShownPictureIsNamedForTheNextStart)
{
    auto picture = [](int size) {
        return "{\\rtf1\\ansi {\\pict\\pngblip " + ZvTest::PngBytes(size, size).toHex() + "}\\par }";
    };
    struct TCase {
        const char* name;
        bool visible;
    };
    for (const TCase c : {TCase{"a shown picture", true}, TCase{"a closed window", false}}) {
        SCOPED_TRACE(c.name);
        StartShown();
        auto book = RenderTest::MakeDictionary<TBook>(
            {{1, QStringLiteral("One"), picture(3), "rtf"}, {2, QStringLiteral("Two"), picture(4), "rtf"}},
            {{"type", "4"}, {"id", "picbook"}}, mkBook);
        TfrmMapView& window = MapViewWindow();
        window.fmMapView->LoadGraphic(QImage(4, 4, QImage::Format_RGB32));
        window.ShowModuleImage(book, 2, 1);
        window.Present();
        if (!c.visible)
            window.close();
        CloseAndStop();
        EXPECT_FALSE(MapViewWindowExists()) << "the window goes with the main window";
        TTntMemIniFile after(ConfigPath());
        EXPECT_EQ(after.ReadBool("general", "graphics.viewer", !c.visible), c.visible);
        if (c.visible) {
            EXPECT_EQ(after.ReadString("general", "graphics.viewer.modid", ""), QStringLiteral("picbook"));
            EXPECT_EQ(after.ReadInteger("general", "graphics.viewer.tid", 0), 2);
            EXPECT_EQ(after.ReadInteger("general", "graphics.viewer.gridx", 0), 1);
        }
    }
}

} // namespace
