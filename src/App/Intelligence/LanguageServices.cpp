#include "App/Intelligence/LanguageServices.h"

#include "App/Background/BackgroundWork.h"
#include "Platform/Language/LlamaLanguageModel.h"

LanguageServices LanguageServices::none()
{
    // Names no file, so it never loads anything and holds no state worth resetting.
    static LlamaLanguageModel noModel([] { return std::optional<QString>(); });
    return {&noModel, &BackgroundWork::lane(BackgroundWork::Lane::language)};
}
