#include "operations/verify_operation.h"

#include <memory>

#include "files/line_buffer.h"
#include "operations/read_operation.h"

namespace qzt {

VerifyResult verifyConfiguration(ScannerLink& link, const ScannerImage& toSend, VerifyComparison comparison,
                                 const std::string& caption) {
    VerifyResult result;
    const auto lines = std::make_unique<LineBuffer>();
    result.read = readConfiguration(link, *lines, result.held, caption);
    if (result.read.outcome != ReadOutcome::Complete) return result;
    // Cells one side does not hold go out as 00 padding or are the radio's
    // own: no difference either way.
    if (comparison == VerifyComparison::ByField)
        result.comparison = compareWithRadio(toSend, result.held, commonSentCellCount(toSend, result.held));
    else
        result.comparison = compareImages(result.held, toSend, commonSentCellCount(result.held, toSend));
    return result;
}

}  // namespace qzt
