// The check before anything is sent or saved, on each of its roads, each fed
// a clean configuration file and one with a cell that is no byte: the file
// sent as it is, the editor's configuration encoded over the file's image,
// and Save As, which leaves the cells to the lines it saves.
#include <gtest/gtest.h>

#include <string>

#include "files/image_file.h"
#include "files/qzt_line.h"
#include "image/configuration.h"
#include "image/configuration_model.h"
#include "image/send_check.h"
#include "support/default_images.h"
#include "support/scratch_folder.h"

namespace qzt {
namespace {

constexpr int kUhfFm = 3;

class SendCheckFiles : public ::testing::Test {
protected:
    // A saved default file, with cell k spelt "0G" when k >= 0.
    std::filesystem::path fileWith(int k) {
        const auto path = folder.file("plan.qzt");
        EXPECT_TRUE(saveImageFile(path, fixtures::defaultImage(kUhfFm)).ok);
        if (k >= 0) {
            std::string text = fixtures::readBytes(path);
            const std::size_t lineLength = kQztLineLength + 2;  // CR LF
            const std::size_t at = (k / kQztLineBytes) * lineLength + qztByteColumn(k % kQztLineBytes);
            text.replace(at, 2, "0G");
            EXPECT_TRUE(fixtures::writeBytes(path, text));
        }
        return path;
    }
    ScannerImage loaded(int k) {
        ScannerImage image;
        const FileResult read = loadImageFile(fileWith(k), image);
        EXPECT_TRUE(read.ok) << read.error;
        return image;
    }
    static Configuration editorOf(const ScannerImage& image) {
        Configuration c = decodeConfiguration(image);
        c.bandIndex = fixtures::defaultBandIndex(kUhfFm);
        return c;
    }
    static void expectMalformed(const SendCheck& check, int k) {
        EXPECT_EQ(check.problem, SendCheck::Problem::MalformedCell);
        EXPECT_EQ(check.cell, k);
        EXPECT_EQ(check.reason, malformedCellReason(k, "0G"));
    }

    fixtures::ScratchFolder folder;
};

class SendCheckPaths : public SendCheckFiles, public ::testing::WithParamInterface<int> {};

TEST_F(SendCheckFiles, ACleanFilePassesEveryRoad) {
    {
        const ScannerImage image = loaded(-1);
        EXPECT_TRUE(checkImageToSend(image).ok()) << checkImageToSend(image).reason;
    }
    {
        ScannerImage image = loaded(-1);
        const SendCheck check = encodeToSend(editorOf(image), image);
        EXPECT_TRUE(check.ok()) << check.reason;
    }
    {
        ScannerImage image = loaded(-1);
        ConfigurationModel model;
        model.replace(editorOf(image));
        const SendCheck check = encodeToSend(model, image);
        EXPECT_TRUE(check.ok()) << check.reason;
    }
    {
        ScannerImage image = loaded(-1);
        ASSERT_TRUE(encodeToSend(editorOf(image), image, false).ok());
        const FileResult saved = saveImageFile(folder.file("saved.qzt"), image, kMaxSavedLines);
        EXPECT_TRUE(saved.ok) << saved.error;
    }
}

// A cell of the radio's own the editor never writes: first line, and the
// last cell of the file's last line.
TEST_P(SendCheckPaths, TheFileSentAsItIsIsRefused) {
    const int k = GetParam();
    expectMalformed(checkImageToSend(loaded(k)), k);
}

TEST_P(SendCheckPaths, TheEditorEncodedOverItIsRefused) {
    const int k = GetParam();
    ScannerImage image = loaded(k);
    expectMalformed(encodeToSend(editorOf(image), image), k);
}

TEST_P(SendCheckPaths, TheEditorsModelEncodedOverItIsRefused) {
    const int k = GetParam();
    ScannerImage image = loaded(k);
    ConfigurationModel model;
    model.replace(editorOf(image));
    expectMalformed(encodeToSend(model, image), k);
}

TEST_P(SendCheckPaths, SaveAsLeavesTheCellsToTheLinesWhichRefuseIt) {
    const int k = GetParam();
    ScannerImage image = loaded(k);
    EXPECT_TRUE(encodeToSend(editorOf(image), image, false).ok());
    const FileResult saved = saveImageFile(folder.file("saved.qzt"), image, kMaxSavedLines);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.error, malformedCellReason(k, "0G"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("saved.qzt")));
}

INSTANTIATE_TEST_SUITE_P(Cells, SendCheckPaths, ::testing::Values(10, kMaxSavedLines * kQztLineBytes - 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 10 ? std::string("OnTheFirstLine") : std::string("OnTheLastLine");
                         });

}  // namespace
}  // namespace qzt
