#pragma once
// Import Channel Plan... when some rows of the plan do not fit, and a paste
// that also changes channels listed already: lists each row left out with
// its reason, each tone a row changes and each row that changes nothing,
// offers to put frequencies off the raster on the nearest channel, and asks
// whether to take the rows that fit or nothing. The plan is read again each
// time the check box changes.
#include <QDialog>
#include <functional>
#include <string>

#include "plan/channel_plan_csv.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace qzt {

class PlanImportDialog : public QDialog {
    Q_OBJECT
public:
    // An import replaces the channel list; a paste adds to it.
    enum class Use { Import, Paste };
    // readPlan reads the plan with or without --nearest.
    PlanImportDialog(std::string fileName, std::function<PlanImport(bool nearest)> readPlan, QWidget* parent,
                     Use use = Use::Import);

    // What the user accepted (the rows that fit); meaningful after Accepted.
    const PlanImport& plan() const { return plan_; }

private:
    void reread();

    std::string fileName_;
    Use use_;
    std::function<PlanImport(bool)> readPlan_;
    PlanImport plan_;
    QLabel* text_ = nullptr;
    QListWidget* rows_ = nullptr;
    QCheckBox* nearest_ = nullptr;
    QPushButton* import_ = nullptr;
};

}  // namespace qzt
