// TXTSRM as a Linux executable: the program in the emulated PC, going on into
// the DOS prompt when it stays resident.
#include "apps/resident_viewer_app.hpp"

int main(int argc, char** argv) {
  return apps::RunResidentViewer(argc, argv, "TXTSRM, the resident help viewer (keyboard and mouse)", tsr::kTxTsrM);
}
