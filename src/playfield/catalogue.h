#pragma once
// The catalogue of the game's numbered slots: one row for each picture slot
// and each sound slot, in the order data/Setting.ini lists their files. Every
// reader expands the table with a ROW macro of its own and takes the columns
// it needs: the game the names and frames (kinds.h), the asset generator the
// painter, layout and synthesiser (tools/pictures.cpp, tools/sounds.cpp), the
// level checker's preview the colour (tools/level_preview.cpp), and the
// build's manifest check the default files (tools/manifest_check.cpp), which
// holds data/Setting.ini to this table on every build.
//
// A new picture or sound is a row here, its file in data/Setting.ini and its
// painter or synthesiser in tools/.

// ROW(name, frames, file, painter, frameWidth, frameHeight, unitsWidth,
//     unitsHeight, subsamples, previewR, previewG, previewB)
//   name        the slot is TextureName (kinds.h)
//   frames      side by side in the picture, from left to right
//   file        the default picture's file in the game folder
//   painter     the asset generator's function that paints a frame
//   frameWidth, frameHeight   the default picture's frame in texels
//   unitsWidth, unitsHeight   the frame on an 800 x 600 screen, in pixels
//   subsamples  per side of a texel when it is painted
//   previewR, G, B   the colour the level checker's preview gives a brick of
//               this picture (the magenta of an unknown type for the rest)
// Frame sizes keep every texel square on the default 800 x 600 screen, and
// strips come out a little above a power of two so the mipmap builder scales
// them up rather than down; the menu has power-of-two sides, or the builder
// would rescale it at every start.
#define QUORVEX_PICTURE_SLOTS(ROW)                                                              \
    ROW(Paddle, 5, "Textures/paddle.bmp", paintPaddle, 160, 96, 140, 75, 4, 0.95f, 0.2f, 0.9f)  \
    /* its first frame is also the menu's cursor */                                             \
    ROW(Ball, 24, "Textures/ball.bmp", paintBall, 64, 48, 34, 25.5f, 4, 0.95f, 0.2f, 0.9f)      \
    ROW(BrickPlain, 1, "Textures/brick_plain.bmp", paintBrickPlain, 96, 32, 72, 24, 4, 0.16f,   \
        0.5f, 0.98f)                                                                            \
    ROW(BrickTough, 3, "Textures/brick_tough.bmp", paintBrickTough, 96, 32, 72, 24, 4, 0.98f,   \
        0.58f, 0.1f)                                                                            \
    ROW(BrickSteel, 1, "Textures/brick_steel.bmp", paintBrickSteel, 96, 32, 72, 24, 4, 0.6f,    \
        0.63f, 0.69f)                                                                           \
    ROW(BonusSlow, 1, "Textures/bonus_slow.bmp", paintBonusSlow, 64, 48, 30, 22.5f, 4, 0.95f,   \
        0.2f, 0.9f)                                                                             \
    ROW(BonusFast, 1, "Textures/bonus_fast.bmp", paintBonusFast, 64, 48, 30, 22.5f, 4, 0.95f,   \
        0.2f, 0.9f)                                                                             \
    ROW(Explosion, 8, "Textures/explosion.bmp", paintExplosion, 96, 32, 72, 24, 4, 0.95f, 0.2f, \
        0.9f)                                                                                   \
    ROW(Menu, 1, "Textures/menu.bmp", paintMenu, 1024, 512, 800, 600, 3, 0.95f, 0.2f, 0.9f)

// ROW(name, file, synthesiser, level)
//   name         the slot is SoundName (kinds.h)
//   file         the default sound's file in the game folder
//   synthesiser  the asset generator's function that makes its samples
//   level        its peak, as a share of full scale
#define QUORVEX_SOUND_SLOTS(ROW)                                            \
    ROW(BrickDestroyed, "Sounds/brick_destroyed.wav", brickDestroyed, 0.72) \
    /* a wall, the paddle or a brick that takes no damage */                \
    ROW(Bounce, "Sounds/bounce.wav", bounce, 0.5)                           \
    ROW(BrickHit, "Sounds/brick_hit.wav", brickHit, 0.5)                    \
    ROW(BonusCaught, "Sounds/bonus.wav", bonusCaught, 0.6)                  \
    /* one of the two, drawn at random */                                   \
    ROW(BallLost1, "Sounds/ball_lost_1.wav", ballLostSlide, 0.6)            \
    ROW(BallLost2, "Sounds/ball_lost_2.wav", ballLostSteps, 0.5)            \
    /* one of the two, drawn at random */                                   \
    ROW(LevelDone1, "Sounds/level_complete_1.wav", fanfareBrass, 0.66)      \
    ROW(LevelDone2, "Sounds/level_complete_2.wav", fanfareBells, 0.7)
