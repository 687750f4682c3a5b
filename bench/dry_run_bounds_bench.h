#pragma once

// Times the dry run of hostile programs as large as the readers take
// (16 MiB): loops inside one calculation, jumps all over the text or image,
// blank lines, stores above 64 KiB, moves without end; and prints the table.
void PrintDryRunBoundTimings(int repetitions);
