// flash and band: the firmware update and the factory band command.
#include <chrono>
#include <memory>

#include "cli/command_files.h"
#include "cli/commands.h"
#include "cli/outcome_text.h"
#include "image/radio_models.h"
#include "factory/band_command.h"
#include "firmware/flash_file.h"
#include "firmware/flash_procedure.h"
#include "operations/flash_operation.h"
#include "files/config_file.h"
#include "link/packet_table.h"

namespace qzt::cli {

namespace {

// A flash packet of 68 bytes at 2400 baud, with its acknowledgement; the
// closing caption stays two seconds.
constexpr int kPacketMsAt2400Baud = 320;
// Added to the time estimate of a flash for the caption held at its end.
constexpr int kClosingSeconds = 2;
// The handshake with all its retries, then the wait for the band's answer.
constexpr int kLongestBandSeconds = 4;

// Lets the factory band code report through the terminal: only status text reaches the terminal
// caption, while the wait pointer and event processing do nothing here.
class TerminalFactoryView : public FactoryView {
public:
    explicit TerminalFactoryView(TerminalView& view) : view_(view) {}
    void setStatus(const std::string& text) override { view_.setCaption(text); }
    void setWaitPointer(bool) override {}
    void processEvents() override {}

private:
    TerminalView& view_;
};

// "0 140-170, 1 440-470, ..., 5 210-240 MHz", in band number order.
QString bandNumbers() {
    // Built from kBands; a band with index 0, base 140 and top 170 gives "0 140-170".
    QStringList bands;
    for (const Band& band : kBands) bands << QStringLiteral("%1 %2-%3").arg(band.index).arg(band.baseMHz).arg(band.topMHz);
    return bands.join(QStringLiteral(", ")) + QStringLiteral(" MHz");
}

}  // namespace

// Checks the flash file before asking for --yes, then flashes each named radio; a bad file or
// missing --yes stops before any radio is used.
int runFlash(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "flash",
                    "Re-flashes the scanner's firmware from a flash file (qztflash.dat), with the checks of "
                    "Operations > Flash Firmware. Do not interrupt it once it begins.");
    parser.addPositionalArgument("FILE", "The flash file.");
    addRadioOptions(parser);
    parser.addOption({"yes", "Confirm the firmware update (required)."});
    if (int code = parseCommand(parser, arguments); code >= 0) return code;
    const QStringList positional = parser.positionalArguments().mid(1);
    if (positional.size() != 1) return usageError("flash", "Name exactly one flash file.");
    std::vector<RadioTarget> targets;
    int code = kExitUsage;
    if (!radioTargets(parser, "flash", targets, code)) return code;
    const std::filesystem::path file = toStd(positional[0]);
    CommandFiles files;
    files.input(file, "flash file");
    files.radios(parser, targets);
    if (int clash = files.check(); clash >= 0) return clash;

    // The file's checks come first, so a bad file never reaches the confirmation.
    const auto lines = std::make_unique<LineBuffer>();
    if (FileResult read = readLines(file, *lines, kFlashFile); !read.ok) {
        printError(read.error);
        return kExitContent;
    }
    if (!checkFlashLines(*lines).ok) {
        printError("\"" + file.string() + "\": Invalid Scanner Flash File");
        return kExitContent;
    }
    // Without --yes the new firmware version is still shown, since the file has already passed its
    // checks.
    if (!parser.isSet("yes")) {
        printNote("New Firmware Version: " + flashVersion(*lines));
        return usageError("flash", "This re-flashes the scanner firmware: add --yes to confirm.");
    }
    const auto table = std::make_unique<PacketTable>();
    // The packet count feeds the time estimate below.
    const int packets = buildFlashPackets(*lines, *table);
    return runOnRadios(parser, targets, [&](RadioSession& session) {
        ScannerImage unused;
        auto& view = static_cast<TerminalView&>(session.view());
        // Half a firmware leaves a radio that cannot start: a flash runs to its end.
        session.runToEnd("flash", [&view, &session, packets] {
            return view.secondsLeft(session.packetsAccepted(), packets).value_or(packets * kPacketMsAt2400Baud / 1000) +
                   kClosingSeconds;
        });
        FlashSteps steps;
        // No closing caption holds the radio's end of the transfer.
        steps.settle = true;
        FlashResult result;
        try {
            // The image passed here is a placeholder the flash call needs and nothing reads
            // afterwards.
            result = flashFirmware(*lines, session.link(), session.clock(), session.view(), unused, steps);
        } catch (...) {
            // Stopped only before its first byte.
            return session.failure(std::current_exception(), "starting the flash; nothing was sent");
        }
        if (result.outcome == FlashOutcome::Completed) return RadioResult::done(flashResultText(result));
        // When the radio never answered the handshake and the session still has text about
        // sending, that text is given instead of the generic result.
        if (result.outcome == FlashOutcome::NoHandshake)
            if (auto sending = session.stillSendingText()) return RadioResult::failed(kExitRadio, *sending + "; nothing was sent");
        return RadioResult::failed(kExitRadio, flashResultText(result));
    }, RadioReport{"flashed"});
}

namespace {

// "band -1" names a band out of range, not an option: such numbers go after
// "--", where the parser takes them as they are.
QStringList negativeNumbersLast(const QStringList& arguments) {
    // A negative number directly after one of these options is its value and stays where it is.
    static const QStringList valued = {"-p", "--port", "-port", "--trace", "-trace"};
    QStringList others;
    QStringList numbers;
    // For "band -1 --yes" the number is moved after a separator: "band --yes -- -1".
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        bool number = false;
        argument.toInt(&number);
        const bool value = i > 0 && valued.contains(arguments[i - 1]);
        if (argument.startsWith('-') && number && !value) {
            numbers << argument;
        } else {
            others << argument;
        }
    }
    // With no negative numbers the arguments are passed on unchanged.
    if (numbers.isEmpty()) return arguments;
    // An existing "--" is reused; the numbers are appended at the end, which is after it either
    // way.
    if (!others.contains("--")) others << "--";
    return others + numbers;
}

}  // namespace

int runBand(const QStringList& arguments) {
    QCommandLineParser parser;
    describeCommand(parser, "band",
                    "Programs the scanner's RF band as the factory window's Update Flash does. N is the band: " +
                        bandNumbers() + ".");
    parser.addPositionalArgument("N", "The band, 0 to 5.");
    addRadioOptions(parser);
    parser.addOption({"yes", "Confirm the change of band (required)."});
    // Parsing uses the reordered list, so a negative band reaches the positional arguments instead
    // of failing as an unknown option.
    if (int code = parseCommand(parser, negativeNumbersLast(arguments)); code >= 0) return code;
    const QStringList positional = parser.positionalArguments().mid(1);
    const std::string range = "one band from 0 to " + std::to_string(kBandCount - 1) + ".";
    const std::string bands = "name " + range;
    if (positional.size() != 1) return usageError("band", "Name " + range);
    bool number = false;
    // A band that does not parse as a whole number is rejected before the range test.
    const int band = positional[0].toInt(&number);
    if (!number) return usageError("band", "'" + toStd(positional[0]) + "' is not a band: " + bands);
    // Valid bands run from 0 to kBandCount - 1.
    if (band < 0 || band >= kBandCount)
        return usageError("band", "Band " + toStd(positional[0]) + " is out of range: " + bands);
    std::vector<RadioTarget> targets;
    int code = kExitUsage;
    if (!radioTargets(parser, "band", targets, code)) return code;
    // --yes is demanded only after the band and the radios are valid, so usage errors are reported
    // first.
    if (!parser.isSet("yes")) return usageError("band", "This changes the scanner's RF band: add --yes to confirm.");
    CommandFiles files;
    files.radios(parser, targets);
    if (int clash = files.check(); clash >= 0) return clash;
    return runOnRadios(parser, targets, [&](RadioSession& session) {
        TerminalFactoryView status(static_cast<TerminalView&>(session.view()));
        const auto start = std::chrono::steady_clock::now();
        // The estimate counts down from 4 seconds since start; one second in it gives 3.
        session.runToEnd("change of band", [start] {
            const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
            return kLongestBandSeconds - static_cast<int>(elapsed.count());
        });
        BandResult result;
        try {
            // An exception thrown here means the change of band was stopped before any byte was
            // sent.
            result = programBand(band, session.link(), session.clock(), status);
        } catch (...) {
            return session.failure(std::current_exception(), "starting the change of band; nothing was sent");
        }
        if (result.outcome == BandOutcome::Programmed) return RadioResult::done(bandResultText(result));
        if (result.outcome == BandOutcome::NoHandshake)
            if (auto sending = session.stillSendingText()) return RadioResult::failed(kExitRadio, *sending);
        return RadioResult::failed(kExitRadio, bandResultText(result));
    }, RadioReport{"programmed"});
}

}  // namespace qzt::cli
