# Positions in the client's window, computed from the layout documents of
# package/ (all values are the documents' own; window coordinates).

# Mainframe.json
readonly WINDOW_W=1260 WINDOW_H=760
readonly CAPTION_H=60
readonly TOPNAV_X=240 TOPNAV_Y=12          # "topNav" in "captionBar"
readonly NAV_BUTTON_W=88 NAV_BUTTON_H=36
readonly BTN_MYDISK_X=10 BTN_TRANSFER_X=122 BTN_SHARE_X=234 BTN_APP_X=346
readonly CAPTION_BUTTON_Y=14 CAPTION_BUTTON_W=36 CAPTION_BUTTON_H=32
readonly BTN_CLOSE_RIGHT=10 CBK_MAX_RIGHT=50 BTN_MIN_RIGHT=90 CBK_THEME_RIGHT=130   # "hor": 2 offsets
readonly MENU_X=1 MENU_W=200                # "leftMenu"
readonly MAIN_X=201 MAIN_Y=60               # "mainContainer"
# A point of the window's 40-pixel drag band clear of every button: between
# the last top button and the right-anchored caption items.
readonly CAPTION_GRIP_X=800 CAPTION_GRIP_Y=20

# MyDisk.json
readonly TOOLBAR_X=20 TOOLBAR_Y=16
readonly BTN_UPLOAD_W=104 TOOL_BUTTON_H=36
readonly DISK_CARD_X=12 DISK_CARD_Y=98
readonly GRID_INSET_X=10 GRID_INSET_Y=10    # the grid's margin layout in its card
readonly GRID_HEADER_H=40                   # "itemHeight"
readonly GRID_BAR_W=10                      # the grids' vertical "scrollbar" node
readonly CHECK_ZONE_X=5 CHECK_IMAGE=16      # the grid's glyph zone, chk_on.png size

# The indicator pill of images/nav_indicator.png: a 3-pixel underline
# at x 42-66, y 32-35 of the indicator, which starts 10 px left of a button.
readonly INDICATOR_LEAD=10 INDICATOR_MARK_X=54 INDICATOR_MARK_Y=33

nav_button_centre_x() { echo $((TOPNAV_X + $1 + NAV_BUTTON_W / 2)); }
nav_button_centre_y() { echo $((TOPNAV_Y + NAV_BUTTON_H / 2)); }
indicator_mark_x() { echo $((TOPNAV_X + $1 - INDICATOR_LEAD + INDICATOR_MARK_X)); }
indicator_mark_y() { echo $((TOPNAV_Y + INDICATOR_MARK_Y)); }
# Caption buttons are anchored to the right edge: they move with the width.
caption_button_centre_x() { echo $(($1 - $2 - CAPTION_BUTTON_W / 2)); }
caption_button_centre_y() { echo $((CAPTION_BUTTON_Y + CAPTION_BUTTON_H / 2)); }

readonly GRID_X=$((MAIN_X + DISK_CARD_X + GRID_INSET_X))
readonly GRID_Y=$((MAIN_Y + DISK_CARD_Y + GRID_INSET_Y))
readonly HEADER_CHECK_X=$((GRID_X + CHECK_ZONE_X + CHECK_IMAGE / 2))
readonly HEADER_CHECK_Y=$((GRID_Y + GRID_HEADER_H / 2))
# A column through every row's check glyph (3 px into it, clear of the tick).
readonly CHECK_COLUMN_X=$((GRID_X + CHECK_ZONE_X + 3))
readonly ROWS_TOP=$((GRID_Y + GRID_HEADER_H))

# A point on the My Disk page's primary "Upload" button, clear of its text.
readonly UPLOAD_PROBE_X=$((MAIN_X + TOOLBAR_X + BTN_UPLOAD_W - 9))
readonly UPLOAD_PROBE_Y=$((MAIN_Y + TOOLBAR_Y + TOOL_BUTTON_H - 6))

# Transfer.json: the Transfer grid and the operation buttons of column 3
# (drawn from "colTemp"). The grid spans its card less the margins; its
# name column ("stretchColumn" 0) takes what the 170 + 170 + 200 others
# leave of the viewport, so the 200-pixel column 3 ends at the vertical bar.
readonly TRANSFER_CARD_X=12 TRANSFER_CARD_Y=64
readonly TRANSFER_GRID_X=$((MAIN_X + TRANSFER_CARD_X + GRID_INSET_X))
readonly TRANSFER_GRID_Y=$((MAIN_Y + TRANSFER_CARD_Y + GRID_INSET_Y))
readonly TRANSFER_GRID_W=$((WINDOW_W - 1 - MAIN_X - 2 * TRANSFER_CARD_X - 2 * GRID_INSET_X))
readonly OPERATE_X=$((TRANSFER_GRID_X + TRANSFER_GRID_W - GRID_BAR_W - 200))
readonly OP_BUTTONS_X=16 OP_BUTTONS_W=100 OP_BUTTON_H=28

# MyDiskMenu.json: entries every 44 px from y 46; entries 4 to 9 exist in
# the My Disk menu only (the Transfer menu has three).
readonly MENU_ENTRY_Y=46 MENU_ENTRY_PITCH=44
readonly MENU_ONLY_TOP=$((MAIN_Y + MENU_ENTRY_Y + 3 * MENU_ENTRY_PITCH))
readonly MENU_ONLY_H=$((5 * MENU_ENTRY_PITCH + 14 + 40))

# Bottom of the My Disk grid: main margin 1, card margin 12, grid inset 12.
readonly GRID_BOTTOM=$((WINDOW_H - 1 - 12 - 12))
# The last pixel of a grid's viewport, right of which its vertical bar lies,
# in a window `$1` wide: main margin 1, card margin 12, grid inset 10.
grid_viewport_right() { echo $(($1 - 1 - DISK_CARD_X - GRID_INSET_X - GRID_BAR_W - 1)); }
