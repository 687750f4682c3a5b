#pragma once

// Times the preview: one frame drawn in software at the picture's and the
// window's size, and a whole kzmotion-cli preview run from start-up, and
// prints the table.
void PrintPreviewTimings(int repetitions);
