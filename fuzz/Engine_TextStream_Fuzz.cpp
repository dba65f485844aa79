// Texts read from object streams, then updated, laid out and saved again.
// A stored font path outside the executable's Resources folder must never
// be opened: such texts get the default font.
#include "Core_File.h"
#include "Engine_BitmapFont.h"
#include "Engine_SceneGraph.h"
#include "Engine_Text.h"
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"
#include "PAL_Platform.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    using FuzzSupport::Saved;

    // Stores three texts as seeds, then reads a text from each input, steps it, draws it and saves
    // it. The seeds pair an empty font name, a path under the executable's directory and a path
    // elsewhere with plain, control and non-ASCII characters. The entry point returns quietly if
    // no text comes out, but aborts if one comes out without a font.
    void WriteSeeds(const std::string& corpus)
    {
        // Kept in a named string because the seeds table holds only the pointer from c_str, which
        // must stay valid through the loop.
        const std::string resources = std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\Menu\\Menu";
        const struct
        {
            const char* text;
            const char* font;
            bool screen;
        } seeds[] = {
            {"Score: 100", "", false},
            {"A\r\nB\tC \xC8", resources.c_str(), false},
            {"Paused", "/tmp/elsewhere/Font", true},
        };
        int index = 0;
        for (const auto& seed : seeds)
        {
            Core::SmartPointer<Engine::Text> text = new Engine::Text(seed.text, seed.screen);
            text->SetFont(new Engine::BitmapFont(seed.font));
            // The index is read here before the next statement increments it, so the second seed
            // alone is a HUD object.
            text->SetHUDObject(index == 1);
            FuzzSupport::WriteSeed(corpus, "text_" + std::to_string(index++), Saved(*text));
        }
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::SceneGraph& scene = SceneFuzzSupport::Scene();
    Core::SmartPointer<Engine::Text> text;
    SceneFuzzSupport::OwningMemoryFile file(data, size);
    text = file.ReadObjectAs<Engine::Text>();
    if (!text)
        return 0;
    if (!text->GetFont())
        std::abort();
    text->Update(0.016f);
    text->Render();
    scene.GetRenderQueue().Clear();
    Saved(*text);
    return 0;
}
