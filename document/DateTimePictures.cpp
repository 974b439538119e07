/*
 * Reads both pictures at the time of the call, so the caller can keep the result for a whole run.
 */
#include "document/DateTimePictures.h"

#include "document/Units.h"

SDateTimePictures SDateTimePictures::Load() { return {GetDateFormatString(), GetTimeFormatString()}; }
