/*
 * Reads the display's modes once into a raw list and a sorted table, then answers queries and
 * picks the nearest listed mode from that table. The modes come from a replaceable service.
 * Installing another service later leaves an existing table as it is, while the desktop mode is
 * asked of the current service on each call.
 */
#include "Renderer_DisplayModes.h"

#include <iterator>

#include "PAL_Error.h"
#include "Renderer_Platform.h"

namespace Renderer {

namespace {

// Borrowed, not owned: an installed service must stay alive until it is replaced or null is set.
DisplayModeService* g_installedService = nullptr;

// The first element not below the request, else the last one.
template <class Container, class Key>
typename Container::const_iterator FirstNotBelowOrLast(const Container& container, const Key& request) {
    // The container must not be empty, as there is no element before its end. From rates 60 and
    // 75, a request for 70 gives 75, and so does 90.
    auto found = container.lower_bound(request);
    return found != container.end() ? found : std::prev(container.end());
}

}  // namespace

DisplayModeService& GetDisplayModeService() {
    return g_installedService ? *g_installedService : Platform::GetDisplayModeService();
}

void SetDisplayModeService(DisplayModeService* service) { g_installedService = service; }

DisplayModes::DisplayModes() {
    DisplayModeService& service = GetDisplayModeService();
    DisplayMode mode;
    // A failure at index 0 leaves both the list and the table empty.
    for (int32_t index = 0; service.GetMode(index, mode); ++index)
        rawList.push_back(mode);
    // Depths first, so that every depth of the list has its entry.
    for (const DisplayMode& raw : rawList)
        table[raw.colorBits];
    // Modes listed twice merge in the set but stay double in the raw list. Each depth ends up with
    // at least one resolution, and each resolution with a rate, which ChooseDisplayMode relies on.
    for (const DisplayMode& raw : rawList)
        table[raw.colorBits][Resolution{raw.width, raw.height}].insert(raw.refreshRate);
}

DisplayMode DisplayModes::GetCurrentDisplayMode() {
    DisplayMode mode;
    PAL::SetErrorContext("SDL_GetDesktopDisplayMode", "Renderer::DisplayModes::GetCurrentDisplayMode", __LINE__,
                         "Renderer_DisplayModes");
    PAL::ReportLastError(!GetDisplayModeService().GetDesktopMode(mode));
    return mode;
}

std::vector<int32_t> DisplayModes::GetColorDepths() const {
    std::vector<int32_t> depths;
    for (const auto& entry : table)
        depths.push_back(entry.first);
    return depths;
}

std::vector<Resolution> DisplayModes::GetResolutions(int32_t colorBits) const {
    std::vector<Resolution> resolutions;
    const auto depth = table.find(colorBits);
    if (depth == table.end())
        return resolutions;
    for (const auto& entry : depth->second)
        resolutions.push_back(entry.first);
    return resolutions;
}

// Needs an exact match of depth and resolution, and answers an empty list otherwise.
std::vector<int32_t> DisplayModes::GetRefreshRates(int32_t colorBits, const Resolution& resolution) const {
    const auto depth = table.find(colorBits);
    if (depth == table.end())
        return {};
    const auto rates = depth->second.find(resolution);
    if (rates == depth->second.end())
        return {};
    return std::vector<int32_t>(rates->second.begin(), rates->second.end());
}

DisplayMode DisplayModes::ChooseDisplayMode(const DisplayMode& request) const {
    if (table.empty())
        return request;
    // Each pick narrows the next. Width decides before height, so a request for 1000 × 1200 takes
    // 1024 × 768 over 1280 × 1024, although its height is below the request.
    const auto depth = FirstNotBelowOrLast(table, request.colorBits);
    const Resolutions& resolutions = depth->second;
    const auto resolution = FirstNotBelowOrLast(resolutions, Resolution{request.width, request.height});
    const RefreshRates& rates = resolution->second;
    const auto rate = FirstNotBelowOrLast(rates, request.refreshRate);

    DisplayMode chosen;
    chosen.width = resolution->first.width;
    chosen.height = resolution->first.height;
    chosen.colorBits = depth->first;
    chosen.refreshRate = *rate;
    return chosen;
}

}  // namespace Renderer
