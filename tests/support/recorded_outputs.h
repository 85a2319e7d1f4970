#pragma once
// Outputs checked against the copies recorded from the program itself, kept
// as files in tests/fixtures: transcripts, logs, figure files of every format
// and the pixels of the canvas. A check that fails shows what differs in a form
// a maintainer can read: a unified diff of text, the size and the first
// differing bytes of a PDF, the pixels that differ in a picture.
//
// With KESTRON_RERECORD=1 in the environment a check writes an output that
// differs from its recorded copy beside it, as NAME.new, and still fails;
// scripts/rerecord-outputs shows those differences and moves the .new files in
// place when asked. Outputs checked more than once under one name (the same
// run on several thread settings) must agree with each other in every mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

// An output against its recorded copy tests/fixtures/NAME, byte for byte.
testing::AssertionResult equalsRecorded(const std::string& output, const std::string& name);

// The palette indices of the canvas, row by row from the top.
struct CanvasPixels {
  std::vector<unsigned char> indices;
  bool operator==(const CanvasPixels&) const = default;
};
CanvasPixels canvasPixels();
// The canvas against its recorded copy tests/fixtures/NAME, a PNG file in the
// standard palette, pixel for pixel.
testing::AssertionResult equalsRecordedCanvas(const CanvasPixels& canvas, const std::string& name);
// The number of files in the fixture folder whose names begin with prefix and
// end with ending (the recorded canvases of a session, say).
int recordedFileCount(const std::string& folder, const std::string& prefix,
                      const std::string& ending);
