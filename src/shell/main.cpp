/*
 * Passes the command line to ZelvoraMain and returns its result as the exit code.
 */
#include "zvMainRoutine.h"

int main(int argc, char** argv)
{
    return ZelvoraMain(argc, argv);
}
