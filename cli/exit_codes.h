// What `tcerj` tells the shell, the same in every subcommand.
#pragma once

namespace tcerj::cli {

// Done, nothing to report.
constexpr int kExitSuccess = 0;
// Done, with findings: generated with errors in the log, a failed installation check.
constexpr int kExitFindings = 1;
// Invalid input (any malformed argument included), a check that refused to start, or a
// failure on the way.
constexpr int kExitInvalid = 2;
// `gerar` only: stopped by the ledger lock before a month, or cancelled.
constexpr int kExitStopped = 3;

} // namespace tcerj::cli
