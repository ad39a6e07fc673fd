/* The Ogg Vorbis decoder that the audio clip loader uses (implementation unit). */
#include <stb_vorbis.h>
