; EXECs FCBDUMP.COM with a tail whose first two names differ from the two
; FCBs its parameter block points to, which DOS copies into the child's PSP.
        org 100h
        mov sp, stack_top
        mov bx, (stack_top - $$ + 0x100 + 15) / 16
        mov ah, 4Ah             ; ES is the PSP: keep only this program
        int 21h
        jc .wrong
        mov [block + 4], cs     ; the tail's segment
        mov [block + 8], cs     ; the FCBs' segments
        mov [block + 12], cs
        mov dx, child
        mov bx, block
        mov ax, 4B00h
        int 21h
        jc .wrong
        mov ax, 4C00h
        int 21h
.wrong:
        mov ax, 4C01h
        int 21h

child   db "FCBDUMP.COM", 0
tail    db 8, " one.txt", 13
block   dw 0                    ; the caller's environment
        dw tail, 0
        dw fcb1, 0
        dw fcb2, 0
fcb1    db 1, "FIRST   ONE", "abcdefghijklmnopqrstuvwxyz"
fcb2    db 2, "SECOND  TWO", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        times 256 db 0
stack_top:
