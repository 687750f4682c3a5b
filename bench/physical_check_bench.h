#pragma once

// Times the physical check of a 180-pose motion of about three minutes
// (10,800 moments) and prints the total and the time per moment.
void PrintPhysicalCheckTimings(int repetitions);
