/*
 * Runs the bench program's body and returns its status.
 */
#include "bench/BenchProgram.h"

int main() { return tavik::bench::RunProgram(); }
