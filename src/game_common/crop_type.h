#pragma once
// The crops the game knows. Where an integer stands for a crop (UpdateText, UpdateTextToZero,
// SwitchCropType), 0 is sugarcane and 1 is corn.
namespace sc {

enum class CropType { SugarCane = 0, Corn = 1, Custom = 2, None = 3 };

}  // namespace sc
