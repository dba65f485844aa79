// The HUD's saved stream read back, run for a frame and saved again. A
// damaged stream must leave the HUD cleared, never half loaded.
#include "Core_File.h"
#include "FuzzSupport.h"
#include "Gui_Button.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Gui_RadioButton.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    // One HUD serves the seeds and every input, built on the first call. Anything left in it would
    // leak into the next input, which is why callers clear it before and after use.
    GUI::HUD& Hud()
    {
        static GUI::HUD hud;
        return hud;
    }

    std::vector<std::uint8_t> SavedHud()
    {
        Core::MemoryFile file;
        Hud().Save(file);
        return std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    void WriteSeeds(const std::string& corpus)
    {
        GUI::HUD& hud = Hud();
        hud.Clear();
        FuzzSupport::WriteSeed(corpus, "hud_empty", SavedHud());
        GUI::Form* form = new GUI::Form();
        form->AddControl(new GUI::Button());
        for (int i = 0; i < 3; ++i)
            form->AddControl(new GUI::RadioButton());
        hud.AddForm(form);
        hud.Update(0.016f);
        FuzzSupport::WriteSeed(corpus, "hud_form", SavedHud());
        // The HUD holds the form by now, and this pointer is only borrowed, so it must not be used
        // after the Clear below.
        form->SetModal(true);
        FuzzSupport::WriteSeed(corpus, "hud_modal_form", SavedHud());
        hud.Clear();
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GUI::HUD& hud = Hud();
    hud.Clear();
    Core::MemoryFile file(data, size);
    if (hud.Load(file))
    {
        // A load that succeeds must also survive a frame of about 1/60 second and a save; the
        // saved bytes are not compared with the input.
        hud.Update(0.016f);
        Core::MemoryFile copy;
        hud.Save(copy);
    }
    else if (!hud.GetForms().empty() || !hud.GetAllControls().empty() || hud.IsLoading())
    {
        // A refused stream that leaves a form, a control or the loading flag behind ends the run,
        // so the fuzzer keeps that input.
        std::abort();
    }
    hud.Clear();
    return 0;
}
