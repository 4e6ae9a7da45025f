// Keys and a pointer for the tests in KWin, through its fake-input protocol, for as long as the
// standard input lasts (CommandClient.h); KWin gives its seat a pointer only while such a client
// is connected. Besides the virtual pointer's move, button and wheel:
//   key CODE[+CODE...]  press evdev keys in that order and release them the other way round
//   press CODE          press a key and hold it, as one held from before the saver starts
//   release CODE        let it go
#include "fake-input-client-protocol.h"
#include "tests/wayland/CommandClient.h"

#include <sstream>
#include <vector>

namespace {

std::vector<std::uint32_t> Codes(std::istringstream& words) {
    std::vector<std::uint32_t> codes;
    std::string item;
    while (std::getline(words >> std::ws, item, '+'))
        codes.push_back(std::uint32_t(std::stoul(item)));
    return codes;
}

bool Play(org_kde_kwin_fake_input* input, const std::string& verb, std::istringstream& words) {
    using namespace tests;
    if (verb == "move") {
        double dx = 0, dy = 0;
        words >> dx >> dy;
        org_kde_kwin_fake_input_pointer_motion(input, wl_fixed_from_double(dx),
                                               wl_fixed_from_double(dy));
    } else if (verb == "button") {
        std::uint32_t code = 0;
        words >> code;
        org_kde_kwin_fake_input_button(input, code, kPressed);
        org_kde_kwin_fake_input_button(input, code, kReleased);
    } else if (verb == "wheel") {
        std::uint32_t axis = 0;
        int steps = 1;
        words >> axis >> steps;
        org_kde_kwin_fake_input_axis(input, axis, wl_fixed_from_double(kStepLength * steps));
    } else if (verb == "key" || verb == "press" || verb == "release") {
        std::vector<std::uint32_t> codes = Codes(words);
        if (verb != "release")
            for (std::uint32_t code : codes)
                org_kde_kwin_fake_input_keyboard_key(input, code, kPressed);
        if (verb != "press")
            for (auto code = codes.rbegin(); code != codes.rend(); ++code)
                org_kde_kwin_fake_input_keyboard_key(input, *code, kReleased);
    } else {
        return false;
    }
    return true;
}

} // namespace

int main() {
    wl_display* display = nullptr;
    auto* input = tests::Connect<org_kde_kwin_fake_input>("fake-input", display,
                                                          org_kde_kwin_fake_input_interface, 4);
    if (input == nullptr)
        return 1;
    org_kde_kwin_fake_input_authenticate(input, "Tavik's tests", "input for the saver under test");
    int status = tests::Serve(display, "fake-input",
                              [input](const std::string& verb, std::istringstream& words) {
                                  return Play(input, verb, words);
                              });
    wl_display_disconnect(display);
    return status;
}
