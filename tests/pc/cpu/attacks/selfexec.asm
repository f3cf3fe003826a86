; A .COM that EXECs itself as deep as DOS lets it: it keeps 64 KiB when its
; command tail is not empty, else gives back all but a small block. Each
; level writes a dot; the deepest writes "EXEC error " and the error code,
; and every level ends with the code its child ended with, so the run ends
; with that error.
        bits 16
        org 100h
KEEP_SMALL equ 0x40             ; paragraphs: PSP, code and stack
KEEP_LARGE equ 0x1000
        mov sp, KEEP_SMALL * 16 - 2
        mov bx, KEEP_SMALL
        cmp byte [80h], 0
        je keep
        mov sp, 0xFFFE
        mov bx, KEEP_LARGE
keep:   mov ah, 4Ah             ; ES is the PSP
        int 21h
        mov dl, '.'
        mov ah, 02h
        int 21h
        mov [block + 4], cs     ; the child gets this program's own tail
        mov dx, self
        mov bx, block
        mov ax, 4B00h
        int 21h
        jc failed
        mov ah, 4Dh
        int 21h
        mov ah, 4Ch
        int 21h
failed: push ax
        mov dx, said
        mov ah, 09h
        int 21h
        pop ax
        push ax
        add al, '0'
        mov dl, al
        mov ah, 02h
        int 21h
        pop ax
        mov ah, 4Ch
        int 21h
self:   db "SELFEXEC.COM", 0
said:   db 13, 10, "EXEC error $"
block:  dw 0                    ; the parent's environment
        dw 80h, 0               ; the command tail
        dw 5Ch, 0, 6Ch, 0       ; FCBs (unused)
