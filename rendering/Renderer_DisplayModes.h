#pragma once
// The display modes of the primary display: the raw list as the display
// enumerates them, the table by colour depth, resolution and refresh rate,
// and the rule that picks the mode a request comes to.

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace PAL {
class Window;
}

namespace Renderer {

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t colorBits = 0;
    int32_t refreshRate = 0;

    bool operator==(const DisplayMode& other) const {
        return width == other.width && height == other.height && colorBits == other.colorBits &&
               refreshRate == other.refreshRate;
    }
};

// Resolutions order by width first, then by height.
struct Resolution {
    int32_t width = 0;
    int32_t height = 0;

    bool operator<(const Resolution& other) const {
        return width != other.width ? width < other.width : height < other.height;
    }
    bool operator==(const Resolution& other) const { return width == other.width && height == other.height; }
};

// What the display itself does with modes. The system's service talks to the
// window system; tests install one of their own.
class DisplayModeService {
public:
    virtual ~DisplayModeService() = default;

    // False once the index is past the last mode.
    virtual bool GetMode(int32_t index, DisplayMode& mode) = 0;
    // False when the desktop mode cannot be read.
    virtual bool GetDesktopMode(DisplayMode& mode) = 0;
    // Whether the display would accept the mode, without switching.
    virtual bool TestMode(const DisplayMode& mode) = 0;
    // Puts the window full screen in the mode; undone by RestoreDesktopMode.
    virtual bool SwitchToMode(PAL::Window* window, const DisplayMode& mode) = 0;
    virtual bool RestoreDesktopMode(PAL::Window* window) = 0;
};

// The service in use: the window system's unless one was installed.
DisplayModeService& GetDisplayModeService();
// Null restores the window system's service.
void SetDisplayModeService(DisplayModeService* service);

class DisplayModes {
public:
    using RefreshRates = std::set<int32_t>;
    using Resolutions = std::map<Resolution, RefreshRates>;
    using Table = std::map<int32_t, Resolutions>;

    // Enumerates the service's modes from index 0 until the first failure.
    DisplayModes();

    // The desktop's current mode; a failure to read it is fatal.
    static DisplayMode GetCurrentDisplayMode();

    std::vector<int32_t> GetColorDepths() const;
    std::vector<Resolution> GetResolutions(int32_t colorBits) const;
    std::vector<int32_t> GetRefreshRates(int32_t colorBits, const Resolution& resolution) const;

    // The mode the request comes to, depth first, then resolution, then rate.
    // An empty table has nothing to choose from and answers the request.
    DisplayMode ChooseDisplayMode(const DisplayMode& request) const;

    const std::vector<DisplayMode>& GetRawList() const { return rawList; }
    const Table& GetTable() const { return table; }

private:
    std::vector<DisplayMode> rawList;
    Table table;
};

}  // namespace Renderer
