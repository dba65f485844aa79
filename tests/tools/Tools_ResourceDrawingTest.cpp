// The generated fonts and sheets drawn through the engine on the real
// OpenGL renderer, one world unit per pixel: a short text in each font and
// one frame of three sheets, read back at interior pixels whose colours
// follow from the pictures.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine_BitmapFont.h"
#include "Engine_Camera.h"
#include "Engine_Sprite.h"
#include "Engine_Text.h"
#include "Engine_TransformationGroup.h"
#include "Engine_Viewport.h"
#include "GLSceneWindow.h"
#include "Renderer_TextureCache.h"
#include "Tools_ResourceTables.h"

namespace {

using Core::SmartPointer;

// Both sizes are even, so the window's centre falls on a pixel corner and whole world units meet
// pixel edges. An odd size would shift every probe by half a pixel.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
const std::string kResources = QUARROW_RESOURCES_DIRECTORY;

struct Color {
    int r;
    int g;
    int b;
    bool operator==(const Color& other) const { return r == other.r && g == other.g && b == other.b; }
};

// GoogleTest finds this by argument-dependent lookup and uses it to show both colours when an
// EXPECT_EQ on them fails.
void PrintTo(const Color& color, std::ostream* out) { *out << "(" << color.r << ", " << color.g << ", " << color.b << ")"; }

// A picture's pixels as RGBA rows from the top.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    // Does no bounds check, so callers test the coordinates first, as Solid does. In a picture 10
    // wide, pixel (2, 1) has its alpha at byte (1 * 10 + 2) * 4 + 3 = 51.
    uint8_t Alpha(int32_t x, int32_t y) const { return pixels[(size_t(y) * width + x) * 4 + 3]; }
    // Whether the pixel and those up to reach pixels away all have the alpha.
    bool Solid(int32_t x, int32_t y, uint8_t alpha, int32_t reach) const {
        for (int32_t dy = -reach; dy <= reach; ++dy)
            for (int32_t dx = -reach; dx <= reach; ++dx) {
                // A neighbour beyond the picture's edge counts as a mismatch, so with a reach of 1
                // a pixel on the border is never solid. A reach of 0 looks at the pixel alone.
                const int32_t px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= width || py >= height || Alpha(px, py) != alpha)
                    return false;
            }
        return true;
    }
};

// A file that cannot be loaded gives a picture of width 0, which the caller has to check before
// reading any pixel.
Picture LoadPicture(const std::string& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return picture;
    // Brings every file format to four bytes a pixel in the order R, G, B, A, which Alpha relies
    // on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    picture.width = rgba->w;
    picture.height = rgba->h;
    for (int32_t y = 0; y < rgba->h; ++y) {
        // A surface row may be padded beyond its pixels, so each row is found by the pitch and
        // only width * 4 bytes of it are kept.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        picture.pixels.insert(picture.pixels.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return picture;
}

// Gives the index rather than the entry because Tools::SheetColor takes an index. An unknown name
// fails the test but still returns 0, so the caller carries on with the first sheet.
size_t SheetIndex(const std::string& file) {
    for (size_t i = 0; i < Tools::Sheets().size(); ++i)
        if (file == Tools::Sheets()[i].file)
            return i;
    ADD_FAILURE() << file;
    return 0;
}

// Each test mounts its texts or sprites, calls RenderFrame once and then reads with PixelAt. The
// order matters: before the first frame the pixel buffer is empty and PixelAt would index past its
// end.
class ResourceDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because Mount needs the scene that Open creates.
        gl.Open();
        viewport = new Engine::Viewport(0, 0, kWidth, kHeight, 0);
        camera = new Engine::Camera(45.0f, 1.0f, 10000.0f);
        // The distance is 480 / (2 * tan 22.5°), about 579.4 units. It holds only for the
        // 45-degree camera above, so the two must change together.
        gl.Mount(0.0f, 0.0f, gl.OnePixelPerUnitDistance())->AddChild(camera);
    }

    void TearDown() override {
        // The fixture lets go of its own references before Close drops the scene, the renderer and
        // the window, in that order.
        camera = nullptr;
        viewport = nullptr;
        gl.Close();
    }

    // One frame of the sheet, centred at (x, y).
    void AddSprite(const Tools::SheetEntry& sheet, uint32_t frame, float x, float y) {
        const std::string path = kResources + "/Animations/" + sheet.file;
        SmartPointer<Renderer::ITexture> texture = Renderer::TextureCache::GetInstance()->GetTexture(path.c_str(), true);
        // The frame number becomes a column and then a row: with 4 columns, frame 6 is column 2 of
        // row 1.
        Engine::SpriteAnimation::FrameList frames{
            Engine::SpriteFrame{frame % uint32_t(sheet.columns), frame / uint32_t(sheet.columns), 1.0f}};
        SmartPointer<Engine::Sprite> sprite =
            new Engine::Sprite({new Engine::SpriteAnimation(texture, sheet.cellWidth, sheet.cellHeight, frames)});
        // Mounted at z = 0, the plane where one world unit covers one pixel.
        gl.Mount(x, y, 0.0f)->AddChild(sprite);
    }

    void RenderFrame() { gl.RenderFrame(camera, viewport, 0.0f); }

    // The pixel whose lower-left corner lies at (x, y) from the centre.
    Color PixelAt(int32_t x, int32_t y) const {
        // The pointer leads into a buffer that the next frame refills, so the bytes are copied
        // out. (-200, 100) from the centre is column 120, row 340 of the window.
        const uint8_t* pixel = gl.PixelFromCentre(x, y);
        return {pixel[0], pixel[1], pixel[2]};
    }

    // Declared before the viewport and the camera, so it is destroyed after them.
    TestSupport::GLSceneWindow gl{kWidth, kHeight};
    SmartPointer<Engine::Viewport> viewport;
    SmartPointer<Engine::Camera> camera;
};

TEST_F(ResourceDrawing, EachFontLoadsAndDrawsItsGlyphs) {
    const char* const kText = "HI";
    const Color yellow{255, 255, 0};
    const Color black{0, 0, 0};
    // What the pixel check needs once all fonts have been drawn in one frame: the page's path, the
    // font and where its text starts.
    struct Placed {
        std::string base;
        SmartPointer<Engine::BitmapFont> font;
        int32_t originX;
        int32_t originY;
    };
    std::vector<Placed> placed;
    // The lines of text start at 120, then 20, and so on down by 100. Cells taller than 100 would
    // run into the line above.
    int32_t originY = 120;
    for (const Tools::FontEntry& entry : Tools::Fonts()) {
        SCOPED_TRACE(entry.name);
        const std::string base = kResources + "/Fonts/" + entry.name + "/" + entry.name;
        EXPECT_EQ(std::filesystem::file_size(base + ".fbf"), uintmax_t(Engine::FontMetrics::kFileBytes));
        SmartPointer<Engine::BitmapFont> font = new Engine::BitmapFont(base.c_str());
        // A failed ASSERT leaves the whole test, so later fonts go unchecked and nothing is
        // rendered.
        ASSERT_TRUE(font->HasMetrics());
        EXPECT_EQ(font->GetCellSize(), entry.cellSize);
        EXPECT_GT(font->GetLineHeight(), 0.0f);
        ASSERT_TRUE(font->GetTexture());
        EXPECT_EQ(font->GetTexture()->GetWidth(), entry.pageSide);
        EXPECT_EQ(font->GetTexture()->GetHeight(), entry.pageSide);
        for (int32_t code = 32; code < 127; ++code) {
            Engine::Glyph glyph;
            font->GetGlyph(code, glyph);
            EXPECT_GT(glyph.advance, 0) << code;
            // The space, code 32, needs an advance but has no ink to measure.
            if (code > 32) {
                EXPECT_GT(glyph.width, 0) << code;
                EXPECT_GT(glyph.height, 0) << code;
                EXPECT_LE(glyph.yOffset + glyph.height, entry.cellSize) << code;
            }
        }
        SmartPointer<Engine::Text> text = new Engine::Text(kText, false);
        text->SetFont(font);
        text->SetColor(Math::Color(1.0f, 1.0f, 0.0f, 1.0f));
        gl.Mount(-200.0f, float(originY), 0.0f)->AddChild(text);
        placed.push_back({base, font, -200, originY});
        originY -= 100;
    }
    RenderFrame();

    // Texels land on pixel centres one to one: where a glyph's page pixel is
    // solid ink the screen shows the text's colour; where the cell is clear
    // all round, the black background.
    for (const Placed& entry : placed) {
        SCOPED_TRACE(entry.base);
        // The page is read straight from its PNG, so the expected ink does not depend on the
        // engine's own texture loading.
        const Picture page = LoadPicture(entry.base + ".png");
        ASSERT_GT(page.width, 0);
        const int32_t cell = entry.font->GetCellSize();
        float penX = 0.0f;
        for (const char* character = kText; *character; ++character) {
            Engine::Glyph glyph;
            entry.font->GetGlyph(*character, glyph);
            const float offset = character == kText ? glyph.xOffset : std::ceil(glyph.xOffset);
            // The cell starts left of the pen by the glyph's offset: for the first character, an
            // offset of 3 puts it at -203.
            const int32_t cellLeft = entry.originX + int32_t(penX - offset);
            // Page rows run down while screen rows run up. With an origin of 120 and a cell of 64
            // the top is 184, so row 0 is read at 183 and row 63 at 120.
            const int32_t cellTop = entry.originY + cell;
            const int32_t index = *character - Engine::FontMetrics::kFirstCode;
            // The page holds ten cells to a row: index 41 is column 1, row 4.
            const int32_t pageX = (index % 10) * cell;
            const int32_t pageY = (index / 10) * cell;
            int inked = 0;
            int clear = 0;
            // Leaving out the cell's outermost ring keeps the one-pixel look around a clear pixel
            // from reaching into the next cell.
            for (int32_t y = 1; y < cell - 1; ++y)
                for (int32_t x = 1; x < cell - 1; ++x) {
                    const Color seen = PixelAt(cellLeft + x, cellTop - y - 1);
                    // Pixels of partial alpha, and clear ones touching ink, match neither branch
                    // and go unchecked. With an offset of 3 and an advance of 20, clear pixels
                    // count from x = 3 to 21.
                    if (page.Solid(pageX + x, pageY + y, 255, 0)) {
                        EXPECT_EQ(seen, yellow) << *character << " at " << x << ", " << y;
                        ++inked;
                    } else if (page.Solid(pageX + x, pageY + y, 0, 1) && x >= int32_t(std::ceil(offset)) &&
                               x + 1 < int32_t(offset) + glyph.advance) {
                        // Clear inside the glyph's own advance, where no
                        // neighbour's ink reaches.
                        EXPECT_EQ(seen, black) << *character << " at " << x << ", " << y;
                        ++clear;
                    }
                }
            // Without these minimums a blank page, or one with no clear space, would pass with
            // nothing compared.
            EXPECT_GT(inked, 10) << *character;
            EXPECT_GT(clear, 20) << *character;
            penX += float(glyph.advance);
        }
    }
}

TEST_F(ResourceDrawing, SheetFramesShowTheirKindsColours) {
    // An enemy, a big bullet and a highlighted button, each sampled inside
    // its body.
    const size_t enemy = SheetIndex("ENEMY1.png");
    const size_t bullet = SheetIndex("BULLET_RED_BIG.png");
    const size_t button = SheetIndex("MENU_START.png");
    const Tools::SheetEntry& enemySheet = Tools::Sheets()[enemy];
    const Tools::SheetEntry& bulletSheet = Tools::Sheets()[bullet];
    AddSprite(enemySheet, 0, -200.0f, 100.0f);
    AddSprite(bulletSheet, 0, 0.0f, -60.0f);
    AddSprite(Tools::Sheets()[button], 1, 200.0f, 120.0f);
    RenderFrame();

    const auto color = [](size_t index) {
        const Tools::Rgb rgb = Tools::SheetColor(index);
        return Color{rgb.r, rgb.g, rgb.b};
    };
    // Positions are a sprite's centre plus an offset. The second enemy probe lies about 11.7 units
    // from its circle's centre and the second bullet probe about 19.2, so smaller circles would
    // need closer probes.
    const struct {
        const char* what;
        int32_t x;
        int32_t y;
        Color expected;
    } probes[] = {
        // The collision circle's centre and points inside it.
        {"enemy", -200 + int32_t(enemySheet.circleX), 100 + int32_t(enemySheet.circleY), color(enemy)},
        {"enemy", -200 + int32_t(enemySheet.circleX) - 10, 100 + int32_t(enemySheet.circleY) - 6, color(enemy)},
        {"bullet", int32_t(bulletSheet.circleX), -60 + int32_t(bulletSheet.circleY), color(bullet)},
        {"bullet", int32_t(bulletSheet.circleX) + 15, -60 + int32_t(bulletSheet.circleY) - 12, color(bullet)},
        // Frame 1 of a button is its bright box, seen inside the edge.
        {"button", 200 - 40, 120 + 22, color(button)},
        {"button", 200 + 38, 120 - 20, color(button)},
        // Outside every sprite and inside the bullet's clear canvas.
        {"background", 0, 200, Color{0, 0, 0}},
        {"clear canvas", 120, -60, Color{0, 0, 0}},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(PixelAt(probe.x, probe.y), probe.expected) << probe.what << " at " << probe.x << ", " << probe.y;
    // The three kinds differ.
    EXPECT_FALSE(color(enemy) == color(bullet));
    // Equal colours would let the probes pass even if one sheet were drawn in place of the other.
    EXPECT_FALSE(color(bullet) == color(button));
}

}  // namespace
