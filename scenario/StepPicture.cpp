#include "scenario/StepPicture.h"

PictureStep StepPicture(ShownPicture before, const TScene& scene) {
    PictureStep step;
    step.after = before;
    if (scene.Back != 0 && scene.Back != step.after.back) {
        step.new_back = true;
        step.after = {scene.Back, 0};
    }
    if (scene.Chara != 0 && scene.Chara != step.after.chara) {
        step.new_chara = true;
        step.after.chara = scene.Chara;
    }
    if (scene.Chara == 0 && step.after.chara != 0) {
        step.drop_chara = true;
        step.after.chara = 0;
    }
    return step;
}
