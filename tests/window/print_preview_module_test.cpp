// The print preview is a module loaded on first use, only from the program's
// own folders: it loads and shows its page, and a folder without it gives a
// reason instead, even when the working folder holds one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "support/window_fixture.h"
#include "ui/print_preview_module.h"

namespace qzt::testing {
namespace {

namespace fs = std::filesystem;

// PRINT_MODULE_FOLDER is a build-time macro naming the folder that holds the built module.
QString builtFolder() { return QStringLiteral(PRINT_MODULE_FOLDER); }

TEST(PrintPreviewModuleTest, TheBuiltModuleShowsItsPageInAModalPreview) {
    ensureApplication();
    // The first folder does not exist, so loading has to go on to the second one in the list.
    const LoadedPrintPreview loaded = loadPrintPreview({QStringLiteral("/nonexistent-folder"), builtFolder()});
    ASSERT_NE(loaded.entry, nullptr) << loaded.error.toStdString();

    QString title;
    // entry blocks in the preview's modal loop, so this zero-delay timer runs inside it: it waits
    // up to five seconds for the modal dialog, records its title and rejects it so the call
    // returns.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
        auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        title = preview->windowTitle();
        preview->reject();
    });
    // No parent widget; the page is a small HTML heading.
    loaded.entry(nullptr, QStringLiteral("Print Channel Plan"), QStringLiteral("<h1>Channel plan</h1>"));
    EXPECT_EQ(title, QStringLiteral("Print Channel Plan"));
}

TEST(PrintPreviewModuleTest, AFolderWithoutItGivesTheReasonAndTheWorkingFolderIsNeverTried) {
    ensureApplication();
    TempFolder empty;
    TempFolder working;
    // The built module is copied into a folder made current only for the load, so a search of the
    // working folder would find it; the old path is restored before any check.
    const fs::path module = fs::path(builtFolder().toStdString()) / "varnell_print.so";
    ASSERT_TRUE(fs::exists(module));
    fs::copy_file(module, working.file("varnell_print.so"));
    const fs::path before = fs::current_path();
    fs::current_path(working.path());
    const LoadedPrintPreview loaded = loadPrintPreview({QString::fromStdString(empty.path().string())});
    fs::current_path(before);
    EXPECT_EQ(loaded.entry, nullptr);
    // The error must name the folder that was searched.
    EXPECT_TRUE(loaded.error.contains(QString::fromStdString(empty.path().string()))) << loaded.error.toStdString();
}

TEST(PrintPreviewModuleTest, ItIsLookedForOnlyWhereTheProgramLies) {
    ensureApplication();
    const QStringList folders = printPreviewFolders();
    ASSERT_FALSE(folders.isEmpty());
    // The first folder is the program's own; each one is absolute and lies under the program
    // folder's parent.
    EXPECT_EQ(folders.front(), QCoreApplication::applicationDirPath());
    for (const QString& folder : folders) {
        EXPECT_TRUE(QDir::isAbsolutePath(folder)) << folder.toStdString();
        EXPECT_TRUE(folder.startsWith(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/..")))
            << folder.toStdString();
    }
}

}  // namespace
}  // namespace qzt::testing
