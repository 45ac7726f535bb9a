/*
 * Holds the one shared media record, zeroed before any code runs.
 */
#include "assets/media.h"

Media media;
