; An MZ .EXE with segment fixups: its data segment is reached through a
; relocated MOV AX, seg; its stack is a segment of its own, and SS must be
; that segment as relocated.
        bits 16
CODE_PARAS equ 16               ; the code takes the first 256 bytes of the load module
DATA_PARAS equ 16
STACK_SEG equ CODE_PARAS + DATA_PARAS
header:
        db "MZ"
        dw (file_end - header) % 512      ; bytes in the last page
        dw (file_end - header + 511) / 512
        dw 2                    ; fixups
        dw (header_end - header) / 16     ; header paragraphs
        dw 0x0010               ; minimum extra paragraphs
        dw 0xFFFF               ; maximum extra paragraphs
        dw STACK_SEG            ; SS, relative
        dw 0x0100               ; SP
        dw 0                    ; checksum
        dw start - module       ; IP
        dw 0                    ; CS, relative
        dw fixups - header       ; fixup table
        dw 0                    ; overlay
fixups:
        dw fix1 + 1 - module, 0
        dw fix2 + 1 - module, 0
        align 16, db 0
header_end:

module:
start:
fix1:   mov ax, CODE_PARAS
        mov ds, ax
        mov dx, message - data
        mov ah, 09h
        int 21h
fix2:   mov ax, STACK_SEG
        mov bx, ss
        cmp ax, bx
        jne .wrong
        mov ax, 4C00h + 42
        int 21h
.wrong: mov ax, 4C01h
        int 21h
        times CODE_PARAS * 16 - ($ - module) db 0
data:
message db "Relocated data", 13, 10, "$"
        times DATA_PARAS * 16 - ($ - data) db 0
        times 256 db 0          ; the stack
file_end:
