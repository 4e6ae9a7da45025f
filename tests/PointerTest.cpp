// The pointer as GetCursorPos reads it on a window system that tells where it is only now and
// then (Wayland tells it only while the pointer is over the program's surfaces): what the host
// answers from the reports, and that the first report after a silence is no move to a saver that
// read the pointer during that silence.
#include "forms/UserCalls.h"
#include "forms/host/Host.h"
#include "forms/sim/SimWorld.h"
#include "tests/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using forms::TPoint;

namespace {

struct Step {
    enum class Kind { At, Unknown, Read } kind;
    TPoint point; // reported at, or read
};

Step At(int x, int y) { return {Step::Kind::At, {x, y}}; }
Step Unknown() { return {Step::Kind::Unknown, {}}; }
Step Reads(int x, int y) { return {Step::Kind::Read, {x, y}}; }

struct PointerCase {
    std::string what;
    std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& out, const PointerCase& c) { return out << c.what; }

// A window system with one monitor and a pointer known only from its reports.
const forms::host::Monitor kMonitor{"ONE", {0, 0, 640, 480}, 1.0, true};
std::span<const forms::host::Monitor> OneMonitor() { return {&kMonitor, 1}; }
forms::host::Backend ReportsOnly() {
    forms::host::Backend backend{};
    backend.monitors = OneMonitor;
    return backend;
}

class Pointer : public testing::TestWithParam<PointerCase> {};

TEST_P(Pointer, ReadsAsReported) {
    forms::sim::World::Get().Close();
    forms::host::Options options;
    const forms::host::Backend backend = ReportsOnly();
    forms::host::Session session(backend, options);
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        switch (step.kind) {
        case Step::Kind::At:
            forms::host::PointerAt(step.point);
            break;
        case Step::Kind::Unknown:
            forms::host::PointerUnknown();
            break;
        case Step::Kind::Read: {
            TPoint read{-1, -1};
            ASSERT_TRUE(forms::platform::getCursorPos(read));
            EXPECT_EQ(read, step.point) << "step " << i;
        }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Host, Pointer,
    testing::Values(PointerCase{"reports before any read are where the pointer is",
                                {At(50, 60), Reads(50, 60), At(51, 58), Reads(51, 58)}},
                    PointerCase{
                        "never reported, it reads as the origin, and the first report is no move",
                        {Reads(0, 0), At(100, 100), Reads(0, 0), At(101, 100), Reads(1, 0)}},
                    PointerCase{"a silence nobody read through: the next report is where it is",
                                {At(10, 10), Reads(10, 10), Unknown(), At(30, 30), Reads(30, 30)}},
                    PointerCase{"a silence read through: the next report keeps what was read",
                                {At(10, 10), Unknown(), Reads(10, 10), At(300, 40), Reads(10, 10),
                                 At(301, 38), Reads(11, 8), Unknown(), At(5, 5), Reads(5, 5)}}));

} // namespace
