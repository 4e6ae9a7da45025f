#include "forms/Controls.h"

#include <algorithm>

namespace forms {

// Labels may outlive their window while the window's owner is destroyed: they no longer show.
TWinControl::~TWinControl() {
    for (TLabel* label : labels_)
        label->parent_ = nullptr;
}

TLabel::~TLabel() { SetParent(nullptr); }

void TLabel::SetParent(TWinControl* parent) {
    if (parent_ == parent)
        return;
    if (parent_ != nullptr) {
        std::erase(parent_->labels_, this);
        parent_->Invalidate();
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->labels_.push_back(this);
        parent_->Invalidate();
    }
}

void TLabel::SetVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    if (parent_ != nullptr)
        parent_->Invalidate();
}

} // namespace forms
