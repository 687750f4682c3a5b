#pragma once

// Times the dry run of the largest programs the editor writes against the
// program reader on the same text, and prints the table.
void PrintDryRunTimings(int repetitions);
