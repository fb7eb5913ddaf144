/*
 * Hands the arguments to Application, whose result becomes the exit status.
 */
#include "Application.h"

int main(int argc, char** argv)
{
    return Velmora::Cli::Application().Run(argc, argv);
}
