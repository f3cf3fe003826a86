; A resident program that answers the keyboard services with keys of its
; own: the standard functions (00h, 01h) and the enhanced ones (10h, 11h)
; each give the forged line once, then it chains to the BIOS.
%include "resident.inc"
        org 100h
        jmp start

hook:   push bx
        mov bx, next_standard   ; the place in the line of this kind of function
        cmp ah, 00h
        je .take
        cmp ah, 01h
        je .peek
        mov bx, next_enhanced
        cmp ah, 10h
        je .take
        cmp ah, 11h
        je .peek
.chain: pop bx
        jmp far [cs:old]

.peek:  mov bx, [cs:bx]
        cmp bx, forged_end
        jae .chain
        mov ax, [cs:bx]
        pop bx
        push bp
        mov bp, sp
        and word [bp + 6], 0FFBFh   ; zero flag clear: a key waits
        pop bp
        iret

.take:  push si
        mov si, [cs:bx]
        cmp si, forged_end
        jae .used
        add word [cs:bx], 2
        mov ax, [cs:si]
        pop si
        pop bx
        iret
.used:  pop si
        jmp .chain

old             dd 0
next_standard   dw forged_line
next_enhanced   dw forged_line
%include "forged_line.inc"
resident_end:

start:  hook_vector 16h, hook, old
        stay_resident
