// placeholder definitions until the playfield lands; delete each as it is implemented
#include "playfield/ball.h"
#include "playfield/bonuses.h"
#include "playfield/bricks.h"
#include "playfield/level.h"
#include "playfield/paddle.h"
#include "playfield/particles.h"
#include "playfield/segments.h"
#include "playfield/sprites.h"
EntityTable<Ball, MAX_BALLS> balls;
EntityTable<Bonus, MAX_BONUSES> bonuses;
void addBall(float, float, float, float, float, float) {}
void updateRimPoints() {}
void syncBallSprites() {}
void updateBall(int) {}
void spawnBonus(float, float, float, float, int) {}
void updateBonuses() {}
void removeBonus(int) {}
void loadLevel(const char*) {}
