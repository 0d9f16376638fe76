/*
 * Entry point: hands the arguments, this build's configuration and the embedded assets to
 * korvath::run and returns its exit code.
 */
#include "app/Application.h"
#include "assets/EmbeddedAsset.h"
#include "config/BuildConfig.h"

int main(int argc, char** argv)
{
    return korvath::run(argc, argv, korvath::buildConfig(), korvath::assets::embeddedAssets());
}
