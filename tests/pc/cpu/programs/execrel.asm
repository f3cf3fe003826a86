; Changes into C:\BIN and EXECs TXEXE.EXE there by its relative name; ends
; with the child's return code, or FFh when a call failed.
        org 100h
        mov     sp, 1FFEh
        mov     bx, 200h
        mov     ah, 4Ah
        int     21h
        mov     dx, folder
        mov     ah, 3Bh
        int     21h
        jc      fail
        mov     [block + 4], cs
        mov     dx, child
        mov     bx, block
        mov     ax, 4B00h
        int     21h
        jc      fail
        mov     ah, 4Dh
        int     21h
        mov     ah, 4Ch
        int     21h
fail:   mov     ax, 4CFFh
        int     21h

folder  db      'C:\BIN', 0
child   db      'TXEXE.EXE', 0
tail    db      0, 13
block   dw      0, tail, 0
        dd      0, 0
