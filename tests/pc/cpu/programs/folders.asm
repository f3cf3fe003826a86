; Makes C:\WORK\SUB, changes into it, prints the current folder (47h),
; creates a file there by a relative name, goes up with "..", and tries to
; remove the folder that is not empty: ends with that error code (5).
        org 100h
        mov     dx, workdir
        mov     ah, 39h
        int     21h
        jc      fail
        mov     dx, subdir
        mov     ah, 39h
        int     21h
        jc      fail
        mov     ah, 3Bh
        int     21h
        jc      fail
        mov     si, folder
        mov     dl, 0
        mov     ah, 47h
        int     21h
        jc      fail
        mov     si, folder
print:  lodsb
        or      al, al
        jz      printed
        mov     dl, al
        mov     ah, 02h
        int     21h
        jmp     print
printed:
        mov     dx, file
        xor     cx, cx
        mov     ah, 3Ch
        int     21h
        jc      fail
        mov     bx, ax
        mov     ah, 3Eh
        int     21h
        mov     dx, up
        mov     ah, 3Bh
        int     21h
        jc      fail
        mov     dx, leaf
        mov     ah, 3Ah
        int     21h
        jnc     fail
        mov     ah, 4Ch
        int     21h
fail:   mov     ax, 4CFFh
        int     21h

workdir db      'C:\WORK', 0
subdir  db      '\WORK\SUB', 0
file    db      'IN.TXT', 0
up      db      '..', 0
leaf    db      'SUB', 0
folder  times 64 db 0
