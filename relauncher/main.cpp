// zvrestart: restarts the program once the copy that asked for it has ended.
#include "zvRelaunch.h"

int main(int argc, char** argv)
{
    return Relaunch::RelauncherMain(argc, argv);
}
