/*
 * Holds the application object: it loads forms from their stored descriptions, shows the first one
 * loaded and handles messages until the quit posted by Terminate arrives.
 */
#include "forms/CommandLine.h"
#include "forms/FormDescription.h"
#include "forms/Forms.h"
#include "forms/Platform.h"
#include "forms/ProcessServices.h"

#include <cctype>

namespace forms {

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) { Application = this; }

TApplication::~TApplication() {
    // Forms go first, while Application still names their application.
    DestroyComponents();
    // A TApplication made later has already put itself here, and its pointer must stay.
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {}

// A form class's description is stored under its class name in capitals.
void TApplication::LoadForm(TForm& form, std::string_view className) {
    std::string resourceName(className);
    for (char& c : resourceName)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string text = platform::loadFormResource(resourceName);
    // The description is applied before the window is made, because CreateHandle reads size,
    // position and look from the form.
    ApplyFormDescription(form, std::string(className), ParseFormDescription(text));
    form.CreateHandle();
    if (mainForm_ == nullptr)
        mainForm_ = &form;
}

void TApplication::ShowMainForm() {
    if (mainForm_ != nullptr)
        mainForm_->Show();
}

void TApplication::Run() {
    ShowMainForm();
    while (platform::handleMessage()) {
    }
    terminated_ = true;
}

void TApplication::Terminate() {
    // Closing the main form more than once still posts a single quit message.
    if (quitPosted_)
        return;
    quitPosted_ = true;
    platform::postQuit();
}

void TApplication::ShowException(const std::exception& error) {
    platform::showErrorReport(Title, error.what());
}

std::string ParamStr1() { return ParamStr(platform::commandLine(), 1); }

} // namespace forms
