; Loops that time the processor, chosen by the first letter of the tail:
;   a  add/xor/loop, 16M rounds: registers only
;   s  load/add/store/loop, 16M rounds: a word of data read and written
;   c  a compute loop, 8M calls of a subroutine that reads, mixes and
;      writes a word of a 16 KB table
;   i  INT 21h 30h (the DOS version), 4M calls
; A digit after the letter (1-9) runs the loop that many times. Any other
; tail (or none) does no work: the cost of starting and ending.
        org 100h
        mov     al, [83h]
        sub     al, '1'
        cmp     al, 8
        jbe     counted
        xor     al, al
counted:
        inc     al
        mov     [repeat], al
        mov     al, [82h]
        mov     bx, addxor
        cmp     al, 'a'
        je      start
        mov     bx, store
        cmp     al, 's'
        je      start
        mov     bx, compute
        cmp     al, 'c'
        je      start
        mov     bx, dos
        cmp     al, 'i'
        je      start
        jmp     done
start:  mov     [entry], bx
again:  jmp     [entry]
next:   dec     byte [repeat]
        jnz     again
done:   mov     ax, 4C00h
        int     21h

addxor: mov     bp, 256
.outer: xor     cx, cx
.inner: add     ax, bx
        xor     dx, ax
        loop    .inner
        dec     bp
        jnz     .outer
        jmp     next

store:  mov     bp, 256
        mov     si, word_
        mov     bx, 3
.outer: xor     cx, cx
.inner: mov     ax, [si]
        add     ax, bx
        mov     [si], ax
        loop    .inner
        dec     bp
        jnz     .outer
        jmp     next

compute:
        mov     bp, 1024
        xor     dx, dx
.outer: mov     si, table
        mov     cx, 8192
.inner: call    mix
        add     si, 2
        loop    .inner
        dec     bp
        jnz     .outer
        jmp     next

mix:    mov     ax, [si]
        add     ax, dx
        rol     ax, 1
        xor     ax, cx
        mov     [si], ax
        add     dx, ax
        ret

dos:    mov     bp, 64                  ; 30h gives BX and CX back: DI counts
.outer: xor     di, di
.inner: mov     ah, 30h
        int     21h
        dec     di
        jnz     .inner
        dec     bp
        jnz     .outer
        jmp     next

        align   16, db 0
word_:  dw      0
entry:  dw      0
repeat: db      0
        align   16, db 0
table:
