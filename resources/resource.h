/* Resource ids of Gorvix, shared by the resource script and the game. */
#ifndef GORVIX_RESOURCE_H
#define GORVIX_RESOURCE_H

/* The id of controls nobody looks up; the system's resource header leaves it to us. */
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

/* Strings */
#define IDS_VERSION 1
#define IDS_DISPLAY_MODE_CAPTION 2
#define IDS_DISPLAY_MODE_TEXT 3
#define IDS_SOUND_DEVICE_CAPTION 4
#define IDS_SOUND_DEVICE_TEXT 5

/* Overlay screens, 300 x 200 */
#define IDB_GAME_OVER 106
#define IDB_NEXT_LEVEL 142
#define IDB_VICTORY 143
#define IDB_INTRO 144

/* Missiles, 20 x 29, and the bomb, 30 x 28 */
#define IDB_MISSILE_RIGHT 117
#define IDB_MISSILE_LEFT 118
#define IDB_BOMB 141

/* Walker, 60 x 48 */
#define IDB_WALKER_LEFT_OPEN 119
#define IDB_WALKER_LEFT_SHUT 120
#define IDB_WALKER_RIGHT_OPEN 129
#define IDB_WALKER_RIGHT_SHUT 130

/* Boss, 112 x 75 */
#define IDB_BOSS_WINGS_DOWN 137
#define IDB_BOSS_WINGS_UP 138

/* Dragon with rider, 100 x 80 */
#define IDB_DRAGON_RIGHT_2 121
#define IDB_DRAGON_LEFT_2 122
#define IDB_DRAGON_RIGHT_1 123
#define IDB_DRAGON_LEFT_1 124

/* Fire breath, 32 x 43, smallest to largest: 128, 126, 127, 125 */
#define IDB_FLAME_4 125
#define IDB_FLAME_2 126
#define IDB_FLAME_3 127
#define IDB_FLAME_1 128

/* Explosion, 58 x 52, in playing order: 136, 132, 133, 134, 135, 131 */
#define IDB_EXPLOSION_6 131
#define IDB_EXPLOSION_2 132
#define IDB_EXPLOSION_3 133
#define IDB_EXPLOSION_4 134
#define IDB_EXPLOSION_5 135
#define IDB_EXPLOSION_1 136

/* Icon and launcher dialog */
#define IDI_GORVIX 111
#define IDD_LAUNCHER 114

/* Launcher controls */
#define IDC_EXIT 1000
#define IDC_PLAY 1001
#define IDC_ENABLE_SOUND 1006
#define IDC_DISABLE_SOUND 1007
#define IDC_SOUND_DEVICES 1010
#define IDC_DISPLAY_DRIVERS 1011
#define IDC_RESOLUTION 1012
#define IDC_VERSION 1013
#define IDC_PLAYER_NAME 1016
#define IDC_GAME_SETTINGS 1022
#define IDC_SOUND_FRAME 1023
#define IDC_DISPLAY_FRAME 1025

#endif
