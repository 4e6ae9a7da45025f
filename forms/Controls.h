// The controls a form holds: what it shows inside its client area, and the window that holds
// them.
#pragma once

#include "forms/Components.h"
#include "forms/Graphics.h"

#include <span>
#include <string>
#include <vector>

namespace forms {

class TLabel;

// A component with a window of its own, in which its labels are shown.
class TWinControl : public TComponent {
  public:
    using TComponent::TComponent;
    ~TWinControl() override;
    // The labels shown in it, in the order they were given it.
    std::span<TLabel* const> Labels() const { return labels_; }
    // Schedules a repaint of the whole window.
    virtual void Invalidate() = 0;

  private:
    friend class TLabel;
    std::vector<TLabel*> labels_;
};

class TLabel : public TComponent {
  public:
    explicit TLabel(TComponent* owner) : TComponent(owner) {}
    ~TLabel() override;

    int Left = 0;
    int Top = 0;
    int Width = 65;
    int Height = 17;
    TAlign Align = alNone;
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool AutoSize = true;
    bool WordWrap = false;
    bool ParentFont = true;
    std::string Caption; // UTF-8
    TFont Font;

    // The window the label shows in, if any.
    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

  private:
    friend class TWinControl;
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
};

} // namespace forms
