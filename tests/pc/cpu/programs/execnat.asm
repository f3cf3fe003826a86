; EXECs the programs named in its data one after another (T:\TXEXEM.EXE,
; T:\TXTSR.EXE, then T:\TXEXE.EXE): prints each child's return code from 4Dh as a digit
; ('0' + AL), or 'E' and '0' + the error code when EXEC refuses.
        org 100h
        mov     sp, 1FFEh       ; the stack inside the block kept
        mov     bx, 200h        ; 8 KiB: give the rest back for the children
        mov     ah, 4Ah
        int     21h
        mov     [block + 4], cs
        mov     dx, first
        call    run
        mov     dx, second
        call    run
        mov     dx, third
        call    run
        mov     ax, 4C00h
        int     21h

run:    mov     bx, block
        mov     ax, 4B00h
        int     21h
        push    cs
        pop     ds
        jc      refused
        mov     ah, 4Dh
        int     21h
        jmp     digit
refused:
        push    ax
        mov     dl, 'E'
        mov     ah, 02h
        int     21h
        pop     ax
digit:  add     al, '0'
        mov     dl, al
        mov     ah, 02h
        int     21h
        ret

first   db      'T:\TXEXEM.EXE', 0
second  db      'T:\TXTSR.EXE', 0
third   db      'T:\TXEXE.EXE', 0
tail    db      9, ' from x86', 13
block   dw      0, tail, 0
        dd      0, 0
