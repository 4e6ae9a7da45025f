#include "forms/MonitorPolicy.h"

namespace forms {

// Plain loops: the saver on Windows counts its bytes, and std::find_if comes unrolled.
std::size_t SaverMonitorIndex(std::span<const Monitor> monitors, std::string_view chosen) {
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (chosen.empty() ? monitors[i].primary : monitors[i].name == chosen)
            return i;
    // Without a primary, the first; a name that no monitor has names none.
    return chosen.empty() ? 0 : monitors.size();
}

MonitorRole RoleOf(std::span<const Monitor> monitors, std::size_t index, std::string_view chosen) {
    return index == SaverMonitorIndex(monitors, chosen) ? MonitorRole::Saver : MonitorRole::Black;
}

} // namespace forms
