#pragma once
// Leaves the window usable when an operation ends by an exception (a port
// that cannot be opened or written): pointer normal, progress display
// hidden, window enabled. Does nothing on a normal return.
#include <exception>

#include "link/transfer_view.h"

namespace qzt {

class ViewRestorer {
public:
    explicit ViewRestorer(TransferView& view) : view_(view), pending_(std::uncaught_exceptions()) {}
    ViewRestorer(const ViewRestorer&) = delete;
    ViewRestorer& operator=(const ViewRestorer&) = delete;

    ~ViewRestorer() {
        if (std::uncaught_exceptions() <= pending_) return;
        try {
            view_.setWaitPointer(false);
            view_.setCaptionVisible(false);
            view_.setBarVisible(false);
            view_.setWindowEnabled(true);
        } catch (...) {
            // Already unwinding; the original error is the one to report.
        }
    }

private:
    TransferView& view_;
    int pending_;
};

}  // namespace qzt
