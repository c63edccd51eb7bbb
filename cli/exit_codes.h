#pragma once
// What varnell-cli tells the shell.
namespace qzt::cli {

enum ExitCode {
    kExitDone = 0,            // done, or the two sides are the same
    kExitContent = 1,         // a problem with a file's content, or differences
    kExitUsage = 2,           // wrong usage
    kExitRadio = 3,           // the port or the radio failed, or the user stopped it
    kExitVerifyMismatch = 4,  // written, but the read-back differs
};

}  // namespace qzt::cli
